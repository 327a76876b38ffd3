/*
 * Must run before the engine loads QML that imports the Pulcro module.
 */
#include "QmlEngineSetup.h"

#include "SymbolGlyphs.h"

#include <QQmlEngine>

namespace pulcro {

void preparePulcroQmlEngine(QQmlEngine& engine) {
    engine.addImportPath(QStringLiteral("qrc:/"));
    SymbolGlyphs::ensureFontLoaded();
}

} // namespace pulcro
