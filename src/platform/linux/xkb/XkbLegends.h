#pragma once

#include "model/KeyLegends.h"

#include <xkbcommon/xkbcommon.h>

#include <string>

namespace pulcro {

// The character legends of one layout (group) of an xkb keymap, for every kernel key code the
// keymap has a character for: a capital letter where the key gives a letter alone and its capital
// (or, a key of one level, the same letter) with shift, else what it gives alone and with shift. A
// dead key shows the character it puts accents with ("^" for a dead circumflex). Keys that give no
// character (modifiers, Return, arrows, function keys) are left out.
class XkbLegends {
public:
    static KeyLegends of(xkb_keymap* keymap, xkb_layout_index_t layout);
    // The character a keysym shows on a key, as UTF-8; empty for one that shows none.
    static std::string characterOf(xkb_keysym_t sym);
};

} // namespace pulcro
