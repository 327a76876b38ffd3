/*
 * Shifts X key codes down by 8 into the kernel key table and derives from its rows the virtual
 * keys X cannot deliver.
 */
#include "X11KeyTable.h"

namespace pulcro {

X11Key X11KeyTable::lookup(std::uint8_t xKeycode) {
    // X key codes start at 8; below that there are no keys.
    if (xKeycode < kKernelOffset)
        return {X11Key::Kind::key, LinuxKeyTable::kOutsideLayoutBase, 0};
    return LinuxKeyTable::lookup(static_cast<std::uint16_t>(xKeycode - kKernelOffset));
}

KeyCodeSet X11KeyTable::undeliverableKeys() {
    static const KeyCodeSet keys = [] {
        KeyCodeSet deliverable;
        KeyCodeSet beyond;
        for (const auto& row : LinuxKeyTable::rows()) {
            if (row.key.kind == X11Key::Kind::media)
                continue;
            if (xKeycodeOf(row.kernelCode) < 256)
                deliverable.insert(row.key.code);
            else
                beyond.insert(row.key.code);
        }
        // A virtual key that some row up to kernel code 247 (247 + 8 = 255) also produces stays
        // deliverable.
        return beyond - deliverable;
    }();
    return keys;
}

} // namespace pulcro
