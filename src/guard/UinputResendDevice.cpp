/*
 * Creates a virtual pointer through uinput and writes left-button events to it. A temporary
 * libevdev description serves to build the kernel device, which the returned object then owns
 * until its destructor removes it.
 */
#include "guard/UinputResendDevice.h"

#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>
#include <linux/input.h>

namespace pulcro::guard {

std::unique_ptr<UinputResendDevice> UinputResendDevice::create() {
    libevdev* dev = libevdev_new();
    if (!dev)
        return nullptr;
    libevdev_set_name(dev, "Pulcro pointer");
    libevdev_set_id_bustype(dev, BUS_VIRTUAL);
    libevdev_enable_event_code(dev, EV_KEY, BTN_LEFT, nullptr);
    // No motion is sent; the axes are declared so that the device is classed as a mouse.
    libevdev_enable_event_code(dev, EV_REL, REL_X, nullptr);
    libevdev_enable_event_code(dev, EV_REL, REL_Y, nullptr);
    libevdev_enable_event_code(dev, EV_SYN, SYN_REPORT, nullptr);
    libevdev_uinput* uinput = nullptr;
    const int rc = libevdev_uinput_create_from_device(dev, LIBEVDEV_UINPUT_OPEN_MANAGED, &uinput);
    libevdev_free(dev);
    if (rc != 0)
        return nullptr;
    return std::unique_ptr<UinputResendDevice>(new UinputResendDevice(uinput));
}

UinputResendDevice::UinputResendDevice(libevdev_uinput* device) : device_(device) {
    // Without a path syspath_ stays empty, and UdevDeviceLayer then marks no candidate.
    if (const char* path = libevdev_uinput_get_syspath(device_))
        syspath_ = path;
}

UinputResendDevice::~UinputResendDevice() {
    libevdev_uinput_destroy(device_);
}

bool UinputResendDevice::emitLeftButton(bool down) {
    // Readers act on the button only when SYN_REPORT closes the frame, so both writes must
    // succeed.
    return libevdev_uinput_write_event(device_, EV_KEY, BTN_LEFT, down ? 1 : 0) == 0 &&
           libevdev_uinput_write_event(device_, EV_SYN, SYN_REPORT, 0) == 0;
}

} // namespace pulcro::guard
