#pragma once

#include "ui/menu/MenuBarPanelModel.h"
#include "ui/menu/MenuShortcuts.h"
#include "ui/menu/MenuStatusHeaderModel.h"

#include <QtQml/qqml.h>

namespace pulcro {

// The panel's view models as QML types of the Pulcro module.
struct MenuBarPanelModelForeign {
    Q_GADGET
    QML_FOREIGN(pulcro::MenuBarPanelModel)
    QML_NAMED_ELEMENT(MenuBarPanelModel)
    QML_UNCREATABLE("The tray item gives the panel its model.")
};

struct MenuStatusHeaderModelForeign {
    Q_GADGET
    QML_FOREIGN(pulcro::MenuStatusHeaderModel)
    QML_NAMED_ELEMENT(MenuStatusHeaderModel)
};

struct MenuShortcutsForeign {
    Q_GADGET
    QML_FOREIGN(pulcro::MenuShortcuts)
    QML_NAMED_ELEMENT(MenuShortcuts)
    QML_SINGLETON
};

} // namespace pulcro
