#pragma once

class QQmlEngine;

namespace pulcro {

// Makes an engine ready for the Pulcro module: its import path (Qt 6.4 does not look in the
// resource root by itself) and the icon font.
void preparePulcroQmlEngine(QQmlEngine& engine);

} // namespace pulcro
