#pragma once

#include "platform/InputEvent.h"

#include <cstdint>

namespace pulcro {

// What a kernel key is to the filter, shared by every input backend: a modifier or lock key
// (a modifier change on press and release), one of the top row's media actions (a media key), or
// a plain key. The code itself passes on unchanged.
class KeyKinds {
public:
    // Constant time; for any code, also ones beyond the kernel's range.
    static constexpr InputKind of(std::uint16_t kernelCode) {
        switch (kernelCode) {
        case KEY_LEFTSHIFT:
        case KEY_RIGHTSHIFT:
        case KEY_LEFTCTRL:
        case KEY_RIGHTCTRL:
        case KEY_LEFTALT:
        case KEY_RIGHTALT:
        case KEY_LEFTMETA:
        case KEY_RIGHTMETA:
        case KEY_CAPSLOCK:
        case KEY_FN:
            return InputKind::modifier;
        case KEY_BRIGHTNESSDOWN:
        case KEY_BRIGHTNESSUP:
        case KEY_SCALE:
        case KEY_DASHBOARD:
        case KEY_KBDILLUMDOWN:
        case KEY_KBDILLUMUP:
        case KEY_PREVIOUSSONG:
        case KEY_PLAYPAUSE:
        case KEY_PLAYCD:
        case KEY_PAUSECD:
        case KEY_NEXTSONG:
        case KEY_MUTE:
        case KEY_VOLUMEDOWN:
        case KEY_VOLUMEUP:
            return InputKind::mediaKey;
        default:
            return InputKind::key;
        }
    }
    // The event for a key going down (or repeating) or up.
    static constexpr InputEvent event(std::uint16_t kernelCode, bool down, bool repeat = false) {
        switch (of(kernelCode)) {
        case InputKind::modifier:
            return InputEvent::modifier(kernelCode);
        case InputKind::mediaKey:
            return InputEvent::mediaKey(kernelCode, down);
        default:
            return InputEvent::key(kernelCode, down, repeat);
        }
    }
};

} // namespace pulcro
