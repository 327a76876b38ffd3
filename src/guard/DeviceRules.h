// Which input nodes the guard takes, decided from udev's properties alone.
#pragma once

#include "guard/DeviceLayer.h"
#include "guard/GuardProtocol.h"

#include <optional>
#include <string>
#include <vector>

namespace pulcro::guard {

class DeviceRules {
public:
    // The kind the guard holds the device as, or none when it must stay with the desktop:
    // switches (the lid must reach logind), external mice and every other pointer, the guard's own
    // re-send device, and the built-in pointing devices unless `blockPointers`. A switch that also
    // carries the power or sleep key is observed: read without a grab.
    static std::optional<DeviceKind> classify(const DeviceCandidate& device, bool blockPointers);

    // Whether an event of an observed device is reported: presses of the power and sleep keys.
    static bool reportsObserved(const RawEvent& event);

    // KEY_POWER or KEY_SLEEP among the key capabilities.
    static bool hasPowerKeys(const std::vector<bool>& keys);
    // The same from sysfs's capabilities/key text: hexadecimal words of the kernel's long, the
    // highest first, separated by spaces.
    static bool hasPowerKeys(const std::string& sysfsKeyBitmap);

    // The ID_INPUT_* properties udev's input_id would give a device with these capabilities,
    // for a node the guard takes before udev has described it.
    static std::map<std::string, std::string> propertiesOf(const Capabilities& capabilities);

    // udev calls it a keyboard (ID_INPUT_KEYBOARD), not a device with a few keys.
    static bool isKeyboard(const DeviceCandidate& device);
    // The device belongs to `seat` (udev's ID_SEAT; a device without one is seat0's).
    static bool onSeat(const DeviceCandidate& device, const std::string& seat);

    // The laptop's own touchpad or pointing stick (isBuiltInPointingDevice).
    static bool isBuiltInPointer(const DeviceCandidate& device);
};

} // namespace pulcro::guard
