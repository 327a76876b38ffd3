/*
 * Turns udev's records and freshly created nodes into DeviceCandidate values, and opens the one
 * asked for. Candidates come by three routes: a full listing, udev's monitor, and an inotify watch
 * that sees a node before udev's rules have run. All three use the sysfs path as key, so one
 * device has the same key whichever route reported it, and open() takes that key back to udev.
 * Once makeResendDevice() has stored the path of the guard's own device, candidates described
 * afterwards are marked when they belong to it.
 */
#include "guard/UdevDeviceLayer.h"

#include "guard/DeviceRules.h"
#include "guard/EvdevInputDevice.h"
#include "guard/UdevEnumeration.h"
#include "guard/UinputResendDevice.h"

#include <fcntl.h>
#include <libudev.h>
#include <linux/input.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

namespace pulcro::guard {

namespace {

// The kernel's major number for input character devices; both places that open a node compare
// fstat's answer with it.
constexpr unsigned kInputMajor = 13;

// Sysfs writes these ids as bare hex: "1a2b" gives 6699. A null device or a missing attribute
// gives 0, so a parent that was not found can be passed straight in.
std::uint16_t hexAttribute(udev_device* device, const char* name) {
    const char* text = device ? udev_device_get_sysattr_value(device, name) : nullptr;
    return text ? static_cast<std::uint16_t>(std::strtoul(text, nullptr, 16)) : 0;
}

// The input subsystem also holds inputN parents, which have no node, and other handlers such as
// mouseN; both tests together leave only evdev nodes. 16 is the length of "/dev/input/event".
bool isEventNode(udev_device* device) {
    const char* sysname = udev_device_get_sysname(device);
    const char* node = udev_device_get_devnode(device);
    return sysname && node && std::strncmp(sysname, "event", 5) == 0 &&
           std::strncmp(node, "/dev/input/event", 16) == 0;
}

// One EVIOCGBIT-style bitmap read into bools; empty when the ioctl fails.
std::vector<bool> bitsOf(int fd, unsigned long request, std::size_t count) {
    // Rounded up to whole bytes, as in the size each caller encodes in its request: the ioctl must
    // not be allowed to write more than this buffer holds.
    std::vector<unsigned char> bytes((count + 7) / 8);
    const int n = ::ioctl(fd, request, bytes.data());
    std::vector<bool> bits;
    if (n < 0)
        return bits;
    bits.resize(count);
    // The ioctl returns how many bytes it filled; bits past them stay false. Bit i is in byte i /
    // 8, lowest first: BTN_LEFT, 272, is bit 0 of byte 34.
    for (std::size_t i = 0; i < count && i / 8 < static_cast<std::size_t>(n); ++i)
        bits[i] = (bytes[i / 8] >> (i % 8)) & 1;
    return bits;
}

// The sysfs path udev reports for a node: /sys/devices/.../inputN/eventM.
std::string syspathOf(const std::string& name) {
    // Follows the class link to the real device directory; the result is empty when the link
    // cannot be resolved, for instance because the device is already gone.
    char resolved[PATH_MAX];
    const std::string link = "/sys/class/input/" + name;
    return ::realpath(link.c_str(), resolved) ? std::string(resolved) : std::string();
}

} // namespace

std::unique_ptr<UdevDeviceLayer> UdevDeviceLayer::create() {
    udev* context = udev_new();
    if (!context)
        return nullptr;
    // The monitor starts before the first listing, so a device plugged in meanwhile is not missed.
    udev_monitor* monitor = udev_monitor_new_from_netlink(context, "udev");
    // The monitor is optional: without it hotplugFd() gives -1 and readHotplug() an empty list.
    // The filter goes in before receiving starts, so events of other subsystems are not queued.
    if (monitor) {
        udev_monitor_filter_add_match_subsystem_devtype(monitor, "input", nullptr);
        if (udev_monitor_enable_receiving(monitor) != 0) {
            udev_monitor_unref(monitor);
            monitor = nullptr;
        }
    }
    // The kernel makes the node before udev's rules run, and the desktop opens it only once udev
    // has told it: watching the folder gets there first.
    int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // IN_NONBLOCK above matters to readNewNodes(), which reads until nothing is left. Without a
    // watch the descriptor is -1 and that method returns an empty list.
    if (watch >= 0 && ::inotify_add_watch(watch, "/dev/input", IN_CREATE) < 0) {
        ::close(watch);
        watch = -1;
    }
    return std::unique_ptr<UdevDeviceLayer>(new UdevDeviceLayer(context, monitor, watch));
}

UdevDeviceLayer::~UdevDeviceLayer() {
    if (nodeWatch_ >= 0)
        ::close(nodeWatch_);
    if (monitor_)
        udev_monitor_unref(monitor_);
    udev_unref(udev_);
}

// Describes a device from udev's record, or gives nothing for one that is not an event node. The
// ids and key bitmap belong to the inputN parent, so they are read there.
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
    // The parent is borrowed from the device and must not be unreferenced; it stays valid as long
    // as the device does.
    udev_device* parent = udev_device_get_parent_with_subsystem_devtype(device, "input", nullptr);
    c.bus = hexAttribute(parent, "id/bustype");
    c.vendor = hexAttribute(parent, "id/vendor");
    c.product = hexAttribute(parent, "id/product");
    const char* keys = parent ? udev_device_get_sysattr_value(parent, "capabilities/key") : nullptr;
    c.powerKeys = keys && DeviceRules::hasPowerKeys(std::string(keys));
    const char* parentPath = parent ? udev_device_get_syspath(parent) : nullptr;
    // The stored path names an inputN directory while this device is the eventM below it, hence
    // the comparison with the parent.
    c.isResendDevice = parentPath && !resendSyspath_.empty() && resendSyspath_ == parentPath;
    return c;
}

std::vector<DeviceCandidate> UdevDeviceLayer::list() {
    std::vector<DeviceCandidate> out;
    forEachUdevDevice(udev_, UdevMatch{"input", "event*"}, [&](udev_device* d) {
        if (auto c = candidateOf(d))
            out.push_back(std::move(*c));
    });
    return out;
}

int UdevDeviceLayer::hotplugFd() {
    return monitor_ ? udev_monitor_get_fd(monitor_) : -1;
}

// Drains the monitor's queue until receiving returns null. An addition carries a full candidate, a
// removal only the key, and other actions such as "change" are dropped.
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

std::vector<DeviceCandidate> UdevDeviceLayer::readNewNodes() {
    std::vector<DeviceCandidate> out;
    if (nodeWatch_ < 0)
        return out;
    // One read may return several records, which are cast in place, so the buffer needs their
    // alignment.
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(nodeWatch_, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            // Records vary in length: a 16-byte header plus a padded name, so "event12" with len
            // 16 takes 32 bytes. Advancing before the filter keeps the continue below from looping
            // on the same record.
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            // A record without a name has nothing after its header to compare, so len is tested
            // first.
            if (e->len == 0 || std::strncmp(e->name, "event", 5) != 0)
                continue;
            if (auto c = candidateFromCapabilities(e->name))
                out.push_back(std::move(*c));
        }
    }
    return out;
}

// Asks the node itself by ioctl, since udev may not have recorded its properties yet. Gives
// nothing when the sysfs path, the open or the node check fails.
std::optional<DeviceCandidate>
UdevDeviceLayer::candidateFromCapabilities(const std::string& name) const {
    DeviceCandidate c;
    c.key = syspathOf(name);
    if (c.key.empty())
        return std::nullopt;
    const std::string node = "/dev/input/" + name;
    const int fd = ::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    // The name came from a directory event, which says nothing about the kind of file created; the
    // check is made on the open descriptor, so it covers the very file the ioctls will query.
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode) || major(st.st_rdev) != kInputMajor) {
        ::close(fd);
        return std::nullopt;
    }
    Capabilities caps;
    caps.ev = bitsOf(fd, EVIOCGBIT(0, (EV_CNT + 7) / 8), EV_CNT);
    caps.key = bitsOf(fd, EVIOCGBIT(EV_KEY, (KEY_CNT + 7) / 8), KEY_CNT);
    caps.rel = bitsOf(fd, EVIOCGBIT(EV_REL, (REL_CNT + 7) / 8), REL_CNT);
    caps.abs = bitsOf(fd, EVIOCGBIT(EV_ABS, (ABS_CNT + 7) / 8), ABS_CNT);
    caps.sw = bitsOf(fd, EVIOCGBIT(EV_SW, (SW_CNT + 7) / 8), SW_CNT);
    caps.prop = bitsOf(fd, EVIOCGPROP((INPUT_PROP_CNT + 7) / 8), INPUT_PROP_CNT);
    // Zeroed first: if the ioctl fails, the candidate keeps its own default ids.
    input_id id{};
    if (::ioctl(fd, EVIOCGID, &id) == 0) {
        c.bus = id.bustype;
        c.vendor = id.vendor;
        c.product = id.product;
    }
    ::close(fd);
    c.properties = DeviceRules::propertiesOf(caps);
    c.powerKeys = DeviceRules::hasPowerKeys(caps.key);
    c.fromCapabilities = true;
    // Cuts the last path component: ".../input7/event5" becomes ".../input7", the level at which
    // the resend device is recorded.
    const std::string parent = c.key.substr(0, c.key.rfind('/'));
    c.isResendDevice = !resendSyspath_.empty() && parent == resendSyspath_;
    return c;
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
        // The device number must equal udev's, so another input node now standing at that path is
        // refused too. Only a descriptor that fails these checks is closed here.
        if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == expected &&
            major(st.st_rdev) == kInputMajor)
            result = EvdevInputDevice::adopt(fd);
        else if (fd >= 0)
            ::close(fd);
    }
    udev_device_unref(d);
    return result;
}

// Call this before describing candidates: those made earlier are not marked as the resend device.
// On failure the stored path is left as it was.
std::unique_ptr<ResendDevice> UdevDeviceLayer::makeResendDevice() {
    auto device = UinputResendDevice::create();
    if (device)
        resendSyspath_ = device->syspath();
    return device;
}

// Monotonic, so setting the wall clock does not move it; 2 s and 500000 ns give 2000500.
std::int64_t UdevDeviceLayer::nowUs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t{ts.tv_sec} * 1'000'000 + ts.tv_nsec / 1000;
}

} // namespace pulcro::guard
