#pragma once

#include "platform/PointingDevices.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

struct udev;

namespace pulcro {

// Attached mice and touchpads as udev describes its input devices. The transport comes from
// the device's bus type: buses inside the machine (i8042, I2C, SPI, the host bus, RMI) give
// "FIFO", as built-in devices have; others their bus name ("USB", "Bluetooth", ...). The product
// is the kernel's device name. Main thread only.
class UdevPointingDevices final : public PointingDevices {
public:
    // A udev input device's properties (ID_INPUT_MOUSE, PRODUCT, NAME, ...).
    using Properties = std::map<std::string, std::string>;

    ~UdevPointingDevices() override;
    // The backend when udev can be opened, or nullptr.
    static std::unique_ptr<UdevPointingDevices> create();

    std::vector<PointingDevice> list() override;

    // The device these properties describe, if it is a mouse or a touchpad.
    static std::optional<PointingDevice> describe(const Properties& properties);
    // The transport text for a kernel bus type (BUS_USB, BUS_I8042, ...).
    static std::string transportForBus(unsigned busType);

private:
    explicit UdevPointingDevices(struct udev* context) : udev_(context) {}
    struct udev* udev_;
};

} // namespace pulcro
