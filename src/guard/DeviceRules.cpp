#include "guard/DeviceRules.h"
#include "guard/InternalBus.h"

#include <linux/input.h>

namespace pulcro::guard {

namespace {

bool flag(const DeviceCandidate& d, const char* name) {
    const auto it = d.properties.find(name);
    return it != d.properties.end() && it->second == "1";
}

} // namespace

bool DeviceRules::isKeyboard(const DeviceCandidate& d) {
    return flag(d, "ID_INPUT_KEYBOARD");
}

bool DeviceRules::onSeat(const DeviceCandidate& d, const std::string& seat) {
    const auto it = d.properties.find("ID_SEAT");
    if (it == d.properties.end() || it->second.empty())
        return seat == "seat0";
    return it->second == seat;
}

bool DeviceRules::isBuiltInPointer(const DeviceCandidate& d) {
    if (flag(d, "ID_INPUT_POINTINGSTICK"))
        return true;
    if (!flag(d, "ID_INPUT_TOUCHPAD"))
        return false;
    const auto it = d.properties.find("ID_INPUT_TOUCHPAD_INTEGRATION");
    if (it != d.properties.end())
        return it->second == "internal";
    return isInternalBus(d.bus);
}

std::optional<DeviceKind> DeviceRules::classify(const DeviceCandidate& d, bool blockPointers) {
    if (d.isResendDevice || !flag(d, "ID_INPUT") || flag(d, "ID_INPUT_SWITCH"))
        return std::nullopt;
    if (flag(d, "ID_INPUT_KEYBOARD"))
        return DeviceKind::Keyboard;
    const bool pointer = flag(d, "ID_INPUT_MOUSE") || flag(d, "ID_INPUT_TOUCHPAD") ||
                         flag(d, "ID_INPUT_POINTINGSTICK") || flag(d, "ID_INPUT_TABLET") ||
                         flag(d, "ID_INPUT_TOUCHSCREEN") || flag(d, "ID_INPUT_JOYSTICK");
    if (pointer) {
        // A mouse with extra keys is still a mouse: it must keep working during the lock.
        if (blockPointers && isBuiltInPointer(d))
            return DeviceKind::BuiltInPointer;
        return std::nullopt;
    }
    if (flag(d, "ID_INPUT_KEY"))
        return DeviceKind::Keyboard;
    return std::nullopt;
}

} // namespace pulcro::guard
