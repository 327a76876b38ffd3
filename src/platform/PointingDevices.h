#pragma once

#include <string>
#include <vector>

namespace pulcro {

// An attached mouse-like device: built into the machine (a laptop's touchpad or pointing stick)
// or external (a USB or Bluetooth mouse), and the kernel's name for it.
struct PointingDevice {
    bool builtIn = false;
    std::string product;
    // The device's event node (/dev/input/eventN); empty when it is not known.
    std::string eventNode{};

    friend bool operator==(const PointingDevice&, const PointingDevice&) = default;
};

class PointingDevices {
public:
    virtual ~PointingDevices() = default;
    // Attached mice and touchpads; empty when they cannot be listed.
    virtual std::vector<PointingDevice> list() = 0;
};

} // namespace pulcro
