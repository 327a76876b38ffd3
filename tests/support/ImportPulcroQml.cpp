// Links the program's QML module (a static plugin) into a test that loads its views.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(PulcroPlugin)
