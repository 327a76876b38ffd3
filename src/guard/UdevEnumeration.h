// Walks the devices udev knows of one subsystem whose names match a pattern. Header only, no Qt:
// the input guard's device layer and Pulcro's pointing-device list both list input devices
// through it.
#pragma once

#include <libudev.h>

namespace pulcro {

// Which devices: a subsystem, a name pattern ("event*"), and optionally only those below parent.
struct UdevMatch {
    const char* subsystem;
    const char* sysname;
    udev_device* parent = nullptr;
};

// Calls visit(udev_device*) for each device that matches; the device is released after the call.
// Nothing is visited when udev cannot list.
template <typename Visit>
void forEachUdevDevice(struct udev* context, const UdevMatch& match, Visit&& visit) {
    udev_enumerate* e = udev_enumerate_new(context);
    if (!e)
        return;
    if (match.parent)
        udev_enumerate_add_match_parent(e, match.parent);
    udev_enumerate_add_match_subsystem(e, match.subsystem);
    udev_enumerate_add_match_sysname(e, match.sysname);
    if (udev_enumerate_scan_devices(e) == 0) {
        udev_list_entry* entry = nullptr;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(e)) {
            udev_device* d = udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
            if (!d)
                continue;
            visit(d);
            udev_device_unref(d);
        }
    }
    udev_enumerate_unref(e);
}

} // namespace pulcro
