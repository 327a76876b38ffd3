#pragma once

#include "model/KeyCode.h"

#include <cstdint>
#include <span>

namespace pulcro {

// What one Linux key is to the engine: a plain key (key down / key up), a modifier or lock key
// (flags changed on press and release), or a media key (a system-defined auxiliary key event).
struct LinuxKey {
    enum class Kind : std::uint8_t { key, modifier, media };
    Kind kind = Kind::key;
    // The layout's virtual key code (key, modifier), or a code outside the layout.
    KeyCode code = 0;
    // The auxiliary key type of a media key.
    std::uint8_t mediaKeyType = 0;
};

// The one translation from the kernel's key codes (KEY_* of linux/input-event-codes.h) to the
// layout's virtual key codes, shared by every input backend (X key codes are these plus 8).
class LinuxKeyTable {
public:
    // Keys with no place in the layout get this base plus their kernel code: they click, never
    // count.
    static constexpr KeyCode kOutsideLayoutBase = 0x100;
    // The kernel's key codes end here (KEY_MAX).
    static constexpr std::uint16_t kMaxKernelCode = 0x2ff;

    struct Row {
        std::uint16_t kernelCode;
        LinuxKey key;
    };

    static std::span<const Row> rows();
    // Constant time; any code not in the table (or beyond KEY_MAX) is a key outside the layout.
    static LinuxKey lookup(std::uint16_t kernelCode);
    static constexpr KeyCode outsideLayout(std::uint16_t kernelCode) {
        return static_cast<KeyCode>(kOutsideLayoutBase + kernelCode);
    }
};

} // namespace pulcro
