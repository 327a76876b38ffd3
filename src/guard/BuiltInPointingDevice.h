// Whether a pointing device is the laptop's own, decided the way the desktop's input stack
// decides it: udev's integration tag (hwdb's ID_INPUT_TOUCHPAD_INTEGRATION) first, then the
// pointing-stick tag, then the bus the device sits on. A mouse is never built in, whatever its
// bus or name. Header only: the input guard's rules and Pulcro's pointing-device list both ask it,
// so a lock never says the trackpad is blocked while the guard leaves it alone.
#pragma once

#include "guard/InternalBus.h"

#include <map>
#include <string>

namespace pulcro {

inline bool isBuiltInPointingDevice(const std::map<std::string, std::string>& udevProperties,
                                    unsigned busType) {
    auto is = [&](const char* name, const char* value) {
        const auto it = udevProperties.find(name);
        return it != udevProperties.end() && it->second == value;
    };
    const bool touchpad = is("ID_INPUT_TOUCHPAD", "1");
    const bool stick = is("ID_INPUT_POINTINGSTICK", "1");
    if (!touchpad && !stick)
        return false;
    if (is("ID_INPUT_TOUCHPAD_INTEGRATION", "internal"))
        return true;
    if (is("ID_INPUT_TOUCHPAD_INTEGRATION", "external"))
        return false;
    if (stick)
        return true;
    return isInternalBus(busType);
}

} // namespace pulcro
