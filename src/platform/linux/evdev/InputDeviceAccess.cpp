/*
 * Asks udev for the keyboard event nodes, then tests them against the current user's permissions.
 * The test is all or nothing, and it opens no device.
 */
#include "InputDeviceAccess.h"

#include <libudev.h>
#include <unistd.h>

#include <cstring>

namespace pulcro {

QStringList InputDeviceAccess::keyboardNodes() {
    QStringList nodes;
    udev* context = udev_new();
    if (!context)
        return nodes;
    udev_enumerate* e = udev_enumerate_new(context);
    if (e) {
        // The three matches must all hold. The name pattern keeps out the inputN parents, which
        // can carry the same property but have no device node.
        udev_enumerate_add_match_subsystem(e, "input");
        udev_enumerate_add_match_sysname(e, "event*");
        udev_enumerate_add_match_property(e, "ID_INPUT_KEYBOARD", "1");
        if (udev_enumerate_scan_devices(e) == 0) {
            udev_list_entry* entry = nullptr;
            udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(e)) {
                udev_device* d =
                    udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
                if (!d)
                    continue;
                // The path belongs to d, so it is copied into a QString before d is released.
                if (const char* node = udev_device_get_devnode(d))
                    nodes.append(QString::fromLocal8Bit(node));
                udev_device_unref(d);
            }
        }
        udev_enumerate_unref(e);
    }
    udev_unref(context);
    return nodes;
}

bool InputDeviceAccess::direct(const QStringList& keyboards) {
    // Without this check an empty list would pass the loop untested and grant access.
    if (keyboards.isEmpty())
        return false;
    for (const QString& node : keyboards) {
        // access() answers for the real user, which is who runs the guard directly.
        if (::access(node.toLocal8Bit().constData(), R_OK | W_OK) != 0)
            return false;
    }
    return true;
}

} // namespace pulcro
