#include "VantrelApp.h"

#include <QApplication>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(PulcroPlugin)

int main(int argc, char** argv) {
    const bool haveDisplay = qEnvironmentVariableIsSet("DISPLAY") ||
                             qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
                             qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    if (!haveDisplay) {
        std::fprintf(stderr, "Pulcro needs a graphical session (no DISPLAY or WAYLAND_DISPLAY).\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pulcro"));
    QApplication::setOrganizationName(QStringLiteral("Pulcro"));

    pulcro::VantrelApp pulcroApp;
    if (!pulcroApp.showWindows())
        return 1;
    return QApplication::exec();
}
