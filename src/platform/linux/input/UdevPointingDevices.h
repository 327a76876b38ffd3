#pragma once

#include "platform/PointingDevices.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

struct udev;

namespace pulcro {

// Attached mice and touchpads as udev describes its input devices. Whether a device is built in
// is the input guard's own rule (isBuiltInPointingDevice): udev's hwdb marks touchpads
// ID_INPUT_TOUCHPAD_INTEGRATION "internal" or "external" (the USB trackpads of older MacBooks are
// internal, Magic Trackpads external, over USB too) and tags pointing sticks
// ID_INPUT_POINTINGSTICK; only where udev says neither, a touchpad is built in when it sits on a
// bus inside the machine (i8042, I2C, SPI, the host bus, RMI). A mouse never is, whatever its bus
// or name. The product is the kernel's device name. Main thread only.
class UdevPointingDevices final : public PointingDevices {
public:
    // A udev input device's properties (ID_INPUT_MOUSE, PRODUCT, NAME, ...).
    using Properties = std::map<std::string, std::string>;

    ~UdevPointingDevices() override;
    // The backend when udev can be opened, or nullptr.
    static std::unique_ptr<UdevPointingDevices> create();

    std::vector<PointingDevice> list() override;

    // The device these properties describe, if it is a mouse or a touchpad. list() passes the
    // input device's own properties (NAME, PRODUCT) with those of its event node over them: udev's
    // hwdb rules set the integration on the event node only.
    static std::optional<PointingDevice> describe(const Properties& properties);

private:
    explicit UdevPointingDevices(struct udev* context) : udev_(context) {}
    struct udev* udev_;
};

} // namespace pulcro
