#pragma once

#include "ui/keyboard/VirtualKeyboardModel.h"

#include <QtQml/qqml.h>

namespace pulcro {

// The drawn keyboard's model as a type of the Pulcro module: the main window's view model hands
// it over, the keyboard item reads it.
struct VirtualKeyboardModelForeign {
    Q_GADGET
    QML_FOREIGN(pulcro::VirtualKeyboardModel)
    QML_ANONYMOUS
};

} // namespace pulcro
