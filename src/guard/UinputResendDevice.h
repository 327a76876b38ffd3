// The guard's one uinput device: a plain mouse (left button, relative X and Y), so that libinput
// and Xorg take its clicks as the pointer's, at the pointer's position.
#pragma once

#include "guard/DeviceLayer.h"

#include <string>

struct libevdev_uinput;

namespace pulcro::guard {

class UinputResendDevice : public ResendDevice {
public:
    static std::unique_ptr<UinputResendDevice> create();
    ~UinputResendDevice() override;

    bool emitLeftButton(bool down) override;
    // /sys/devices/virtual/input/inputN: how the guard recognises its own device.
    const std::string& syspath() const { return syspath_; }

private:
    explicit UinputResendDevice(libevdev_uinput* device);
    libevdev_uinput* device_;
    std::string syspath_;
};

} // namespace pulcro::guard
