#pragma once

#include "model/KeyCode.h"
#include "model/KeyCodeSet.h"

#include <cstdint>
#include <span>

namespace pulcro {

// What one X key code is to the engine: a plain key (key down / key up), a modifier or lock key
// (flags changed on press and release), or a media key (a system-defined auxiliary key event).
struct X11Key {
    enum class Kind : std::uint8_t { key, modifier, media };
    Kind kind = Kind::key;
    // The layout's virtual key code (key, modifier), or a code outside the layout.
    KeyCode code = 0;
    // The auxiliary key type of a media key.
    std::uint8_t mediaKeyType = 0;
};

// The one translation from X key codes (Linux evdev code + 8) to the layout's virtual key codes.
class X11KeyTable {
public:
    // Keys with no place in the layout get this base plus their X key code: they click, never
    // count.
    static constexpr KeyCode kOutsideLayoutBase = 0x100;

    struct Row {
        std::uint32_t xKeycode;
        X11Key key;
    };

    // Every known key, including those whose X key code is above 255 (the protocol cannot carry
    // them: they never arrive).
    static std::span<const Row> rows();
    // Constant time; any code not in the table is a key outside the layout.
    static X11Key lookup(std::uint8_t xKeycode);
    // Virtual key codes that only keys above X key code 255 produce (fn).
    static KeyCodeSet undeliverableKeys();
};

} // namespace pulcro
