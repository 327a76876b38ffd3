// One event node opened with libevdev.
#pragma once

#include "guard/DeviceLayer.h"

struct libevdev;

namespace pulcro::guard {

class EvdevInputDevice : public InputDevice {
public:
    // Takes ownership of `fd`, an open event node; null when libevdev cannot read it.
    static std::unique_ptr<EvdevInputDevice> adopt(int fd);
    ~EvdevInputDevice() override;

    int fd() const override { return fd_; }
    bool anyKeyDown() override;
    Grab grab() override;
    void ungrab() override;
    bool read(std::vector<RawEvent>& out) override;

private:
    EvdevInputDevice(int fd, libevdev* dev) : fd_(fd), dev_(dev) {}
    int fd_;
    libevdev* dev_;
};

} // namespace pulcro::guard
