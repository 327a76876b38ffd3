#include "guard/EvdevInputDevice.h"

#include <libevdev/libevdev.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ctime>

namespace pulcro::guard {

std::unique_ptr<EvdevInputDevice> EvdevInputDevice::adopt(int fd) {
    libevdev* dev = nullptr;
    if (libevdev_new_from_fd(fd, &dev) != 0) {
        ::close(fd);
        return nullptr;
    }
    // Event times on the monotonic clock, so that events queued before the grab can be told apart.
    libevdev_set_clock_id(dev, CLOCK_MONOTONIC);
    return std::unique_ptr<EvdevInputDevice>(new EvdevInputDevice(fd, dev));
}

EvdevInputDevice::~EvdevInputDevice() {
    libevdev_free(dev_);
    ::close(fd_);
}

bool EvdevInputDevice::anyKeyDown() {
    std::array<unsigned long,
               (KEY_CNT + 8 * sizeof(unsigned long) - 1) / (8 * sizeof(unsigned long))>
        keys{};
    if (::ioctl(fd_, EVIOCGKEY(sizeof keys), keys.data()) < 0)
        return false;
    for (unsigned long word : keys)
        if (word != 0)
            return true;
    return false;
}

InputDevice::Grab EvdevInputDevice::grab() {
    const int rc = libevdev_grab(dev_, LIBEVDEV_GRAB);
    if (rc == 0)
        return Grab::taken;
    return rc == -EBUSY ? Grab::busy : Grab::failed;
}

void EvdevInputDevice::ungrab() {
    libevdev_grab(dev_, LIBEVDEV_UNGRAB);
}

bool EvdevInputDevice::read(std::vector<RawEvent>& out) {
    unsigned flags = LIBEVDEV_READ_FLAG_NORMAL;
    // A bounded number of events per call keeps one busy device from starving the others.
    for (int i = 0; i < 256; ++i) {
        input_event ev{};
        const int rc = libevdev_next_event(dev_, flags, &ev);
        if (rc == LIBEVDEV_READ_STATUS_SYNC) {
            // The kernel dropped events; libevdev hands the state changes that were missed.
            flags = LIBEVDEV_READ_FLAG_SYNC;
        } else if (rc == -EAGAIN) {
            if (flags == LIBEVDEV_READ_FLAG_SYNC) {
                flags = LIBEVDEV_READ_FLAG_NORMAL;
                continue;
            }
            return true;
        } else if (rc != LIBEVDEV_READ_STATUS_SUCCESS) {
            return rc != -ENODEV;
        }
        out.push_back(RawEvent{std::int64_t{ev.input_event_sec} * 1'000'000 + ev.input_event_usec,
                               ev.type, ev.code, ev.value});
    }
    return true;
}

} // namespace pulcro::guard
