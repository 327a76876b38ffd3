#pragma once

#include "appearance/ThemePalette.h"
#include "engine/KeyboardBlocker.h"
#include "model/SettingsStore.h"

#include <QtQml/qqml.h>

namespace pulcro {

// The objects every view is handed (the engine, the palette, the settings) as types of the Pulcro
// module. They have no QML name: the views never create them, they only read them, and naming
// their types lets the QML tools check those reads.
struct KeyboardBlockerForeign {
    Q_GADGET
    QML_FOREIGN(pulcro::KeyboardBlocker)
    QML_ANONYMOUS
};

struct ThemePaletteForeign {
    Q_GADGET
    QML_FOREIGN(pulcro::ThemePalette)
    QML_ANONYMOUS
};

struct SettingsStoreForeign {
    Q_GADGET
    QML_FOREIGN(pulcro::SettingsStore)
    QML_ANONYMOUS
};

} // namespace pulcro
