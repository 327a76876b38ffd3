#include "guard/UdevDeviceLayer.h"

#include "guard/EvdevInputDevice.h"
#include "guard/UinputResendDevice.h"

#include <fcntl.h>
#include <libudev.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

namespace pulcro::guard {

namespace {

constexpr unsigned kInputMajor = 13;

std::uint16_t hexAttribute(udev_device* device, const char* name) {
    const char* text = device ? udev_device_get_sysattr_value(device, name) : nullptr;
    return text ? static_cast<std::uint16_t>(std::strtoul(text, nullptr, 16)) : 0;
}

bool isEventNode(udev_device* device) {
    const char* sysname = udev_device_get_sysname(device);
    const char* node = udev_device_get_devnode(device);
    return sysname && node && std::strncmp(sysname, "event", 5) == 0 &&
           std::strncmp(node, "/dev/input/event", 16) == 0;
}

} // namespace

std::unique_ptr<UdevDeviceLayer> UdevDeviceLayer::create() {
    udev* context = udev_new();
    if (!context)
        return nullptr;
    // The monitor starts before the first listing, so a device plugged in meanwhile is not missed.
    udev_monitor* monitor = udev_monitor_new_from_netlink(context, "udev");
    if (monitor) {
        udev_monitor_filter_add_match_subsystem_devtype(monitor, "input", nullptr);
        if (udev_monitor_enable_receiving(monitor) != 0) {
            udev_monitor_unref(monitor);
            monitor = nullptr;
        }
    }
    return std::unique_ptr<UdevDeviceLayer>(new UdevDeviceLayer(context, monitor));
}

UdevDeviceLayer::~UdevDeviceLayer() {
    if (monitor_)
        udev_monitor_unref(monitor_);
    udev_unref(udev_);
}

std::optional<DeviceCandidate> UdevDeviceLayer::candidateOf(udev_device* device) const {
    if (!isEventNode(device))
        return std::nullopt;
    DeviceCandidate c;
    c.key = udev_device_get_syspath(device);
    udev_list_entry* p = nullptr;
    udev_list_entry_foreach(p, udev_device_get_properties_list_entry(device)) {
        const char* name = udev_list_entry_get_name(p);
        const char* value = udev_list_entry_get_value(p);
        if (std::strncmp(name, "ID_INPUT", 8) == 0 || std::strcmp(name, "ID_SEAT") == 0)
            c.properties.emplace(name, value ? value : "");
    }
    udev_device* parent = udev_device_get_parent_with_subsystem_devtype(device, "input", nullptr);
    c.bus = hexAttribute(parent, "id/bustype");
    c.vendor = hexAttribute(parent, "id/vendor");
    c.product = hexAttribute(parent, "id/product");
    const char* parentPath = parent ? udev_device_get_syspath(parent) : nullptr;
    c.isResendDevice = parentPath && !resendSyspath_.empty() && resendSyspath_ == parentPath;
    return c;
}

std::vector<DeviceCandidate> UdevDeviceLayer::list() {
    std::vector<DeviceCandidate> out;
    udev_enumerate* e = udev_enumerate_new(udev_);
    if (!e)
        return out;
    udev_enumerate_add_match_subsystem(e, "input");
    udev_enumerate_add_match_sysname(e, "event*");
    if (udev_enumerate_scan_devices(e) == 0) {
        udev_list_entry* entry = nullptr;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(e)) {
            udev_device* d = udev_device_new_from_syspath(udev_, udev_list_entry_get_name(entry));
            if (!d)
                continue;
            if (auto c = candidateOf(d))
                out.push_back(std::move(*c));
            udev_device_unref(d);
        }
    }
    udev_enumerate_unref(e);
    return out;
}

int UdevDeviceLayer::hotplugFd() {
    return monitor_ ? udev_monitor_get_fd(monitor_) : -1;
}

std::vector<Hotplug> UdevDeviceLayer::readHotplug() {
    std::vector<Hotplug> out;
    if (!monitor_)
        return out;
    while (udev_device* d = udev_monitor_receive_device(monitor_)) {
        const char* action = udev_device_get_action(d);
        const char* sysname = udev_device_get_sysname(d);
        if (action && sysname && std::strncmp(sysname, "event", 5) == 0) {
            if (std::strcmp(action, "add") == 0) {
                if (auto c = candidateOf(d))
                    out.push_back(Hotplug{true, std::move(*c)});
            } else if (std::strcmp(action, "remove") == 0) {
                Hotplug h;
                h.device.key = udev_device_get_syspath(d);
                out.push_back(std::move(h));
            }
        }
        udev_device_unref(d);
    }
    return out;
}

std::unique_ptr<InputDevice> UdevDeviceLayer::open(const DeviceCandidate& candidate) {
    // Look the node up again from udev's own record: the path opened is udev's, and the node
    // must still be the input character device udev described.
    udev_device* d = udev_device_new_from_syspath(udev_, candidate.key.c_str());
    if (!d)
        return nullptr;
    std::unique_ptr<InputDevice> result;
    if (isEventNode(d)) {
        const dev_t expected = udev_device_get_devnum(d);
        const int fd =
            ::open(udev_device_get_devnode(d), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == expected &&
            major(st.st_rdev) == kInputMajor)
            result = EvdevInputDevice::adopt(fd);
        else if (fd >= 0)
            ::close(fd);
    }
    udev_device_unref(d);
    return result;
}

std::unique_ptr<ResendDevice> UdevDeviceLayer::makeResendDevice() {
    auto device = UinputResendDevice::create();
    if (device)
        resendSyspath_ = device->syspath();
    return device;
}

std::int64_t UdevDeviceLayer::nowUs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t{ts.tv_sec} * 1'000'000 + ts.tv_nsec / 1000;
}

} // namespace pulcro::guard
