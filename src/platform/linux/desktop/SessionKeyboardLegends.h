#pragma once

#include "platform/KeyboardLegendSource.h"

#include <memory>

namespace pulcro {

// The legends of the layout this session types with: the X server's keymap on X11; on Wayland
// the keymap the compositor gives Pulcro's seat keyboard, or while it gives none the layout
// locale1 names; elsewhere locale1's. Create after the Qt application object.
std::unique_ptr<KeyboardLegendSource> sessionKeyboardLegends();

} // namespace pulcro
