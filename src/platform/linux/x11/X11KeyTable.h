#pragma once

#include "model/KeyCodeSet.h"
#include "platform/linux/keys/LinuxKeyTable.h"

#include <cstdint>

namespace pulcro {

using X11Key = LinuxKey;

// The kernel's key table as X sees it: X key codes are the kernel's codes plus 8, and the
// protocol carries no key code above 255.
class X11KeyTable {
public:
    static constexpr std::uint32_t kKernelOffset = 8;

    static constexpr std::uint32_t xKeycodeOf(std::uint16_t kernelCode) {
        return kernelCode + kKernelOffset;
    }
    // Constant time; any code not in the table is a key outside the layout.
    static X11Key lookup(std::uint8_t xKeycode);
    // Virtual key codes that only keys above X key code 255 produce (fn).
    static KeyCodeSet undeliverableKeys();
};

} // namespace pulcro
