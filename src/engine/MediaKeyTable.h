#pragma once

#include "model/KeyCode.h"

#include <array>
#include <cstdint>
#include <optional>

namespace pulcro {

namespace detail {
constexpr std::array<KeyCode, 23> makeMediaKeyTable() {
    std::array<KeyCode, 23> t{};
    for (auto& c : t)
        c = kNoKeyCode;
    t[6] = 122;  // F1 brightness down
    t[5] = 120;  // F2 brightness up
    t[13] = 99;  // F3 mission control
    t[14] = 118; // F4 launchpad
    t[22] = 96;  // F5 backlight down
    t[21] = 97;  // F6 backlight up
    t[20] = 98;  // F7 previous
    t[16] = 100; // F8 play
    t[17] = 100; // F8 play (alternate)
    t[18] = 101; // F9 next
    t[7] = 109;  // F10 mute
    t[1] = 103;  // F11 volume down
    t[0] = 111;  // F12 volume up
    return t;
}
inline constexpr std::array<KeyCode, 23> kMediaKeyTable = makeMediaKeyTable();
} // namespace detail

// Auxiliary (media) key type of a system-defined event -> the layout key that produces it.
class MediaKeyTable {
public:
    static constexpr std::optional<KeyCode> keyCodeFor(std::int64_t keyType) {
        if (keyType < 0 || keyType >= static_cast<std::int64_t>(detail::kMediaKeyTable.size()))
            return std::nullopt;
        const KeyCode code = detail::kMediaKeyTable[static_cast<std::size_t>(keyType)];
        if (code == kNoKeyCode)
            return std::nullopt;
        return code;
    }
};

} // namespace pulcro
