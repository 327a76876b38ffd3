#pragma once

#include <string>
#include <vector>

namespace pulcro {

// An attached mouse-like device. transport is "FIFO" for built-in devices.
struct PointingDevice {
    std::string transport;
    std::string product;
};

class PointingDevices {
public:
    virtual ~PointingDevices() = default;
    // Attached mice and touchpads; empty when they cannot be listed.
    virtual std::vector<PointingDevice> list() = 0;
};

} // namespace pulcro
