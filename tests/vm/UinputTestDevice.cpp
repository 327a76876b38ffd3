/*
 * Creates virtual input devices through uinput and reads events back from any evdev node. The
 * constructor describes a device in a libevdev object, has the kernel build it and keeps just the
 * uinput handle, which is null on failure. Events go to that handle unchecked, so callers test
 * ok() first. A reader receives what is sent after it opened the node, so it has to exist before
 * the events it should see.
 */
#include "UinputTestDevice.h"

#include <fcntl.h>
#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>

namespace pulcro::vmtest {

namespace {

void enable(libevdev* dev, unsigned type, std::initializer_list<unsigned> codes) {
    libevdev_enable_event_type(dev, type);
    for (unsigned code : codes)
        libevdev_enable_event_code(dev, type, code, nullptr);
}

void enableAbs(libevdev* dev, unsigned code, int max, int resolution) {
    input_absinfo info{};
    info.maximum = max;
    info.resolution = resolution;
    libevdev_enable_event_code(dev, EV_ABS, code, &info);
}

} // namespace

UinputTestDevice::UinputTestDevice(Kind kind, const std::string& name) {
    libevdev* dev = libevdev_new();
    libevdev_set_id_vendor(dev, 0x1d6b);
    // The enum value keeps the ids of different kinds apart: Keyboard gives 0x0100, UsbMouse
    // 0x0102.
    libevdev_set_id_product(dev, 0x0100 + static_cast<int>(kind));
    switch (kind) {
    case Kind::Keyboard: {
        libevdev_set_name(dev, name.empty() ? "Test keyboard" : name.c_str());
        libevdev_set_id_bustype(dev, BUS_USB);
        libevdev_enable_event_type(dev, EV_KEY);
        for (unsigned code = KEY_ESC; code <= KEY_KPDOT; ++code)
            libevdev_enable_event_code(dev, EV_KEY, code, nullptr);
        // The extra key of ISO keyboards, beside the left shift or left of "1".
        libevdev_enable_event_code(dev, EV_KEY, KEY_102ND, nullptr);
        // No codes, just the type: with EV_REP set the kernel itself repeats a held key, as events
        // of value 2.
        enable(dev, EV_REP, {});
        break;
    }
    case Kind::BuiltInTouchpad:
        libevdev_set_name(dev, name.empty() ? "Test touchpad" : name.c_str());
        libevdev_set_id_bustype(dev, BUS_I8042);
        enable(dev, EV_KEY, {BTN_LEFT, BTN_RIGHT, BTN_TOUCH, BTN_TOOL_FINGER, BTN_TOOL_DOUBLETAP});
        // Resolution is in units per millimetre, so the pad measures 4000 / 40 = 100 mm by 3000 /
        // 40 = 75 mm.
        enableAbs(dev, ABS_X, 4000, 40);
        enableAbs(dev, ABS_Y, 3000, 40);
        // The highest slot is 4 and the lowest 0, which makes five contacts.
        enableAbs(dev, ABS_MT_SLOT, 4, 0);
        enableAbs(dev, ABS_MT_POSITION_X, 4000, 40);
        enableAbs(dev, ABS_MT_POSITION_Y, 3000, 40);
        enableAbs(dev, ABS_MT_TRACKING_ID, 65535, 0);
        libevdev_enable_property(dev, INPUT_PROP_POINTER);
        break;
    case Kind::UsbMouse:
        libevdev_set_name(dev, name.empty() ? "Test USB mouse" : name.c_str());
        libevdev_set_id_bustype(dev, BUS_USB);
        enable(dev, EV_KEY, {BTN_LEFT, BTN_RIGHT, BTN_MIDDLE});
        enable(dev, EV_REL, {REL_X, REL_Y, REL_WHEEL});
        break;
    case Kind::PowerButton:
        libevdev_set_name(dev, name.empty() ? "Test power button" : name.c_str());
        libevdev_set_id_bustype(dev, BUS_HOST);
        enable(dev, EV_KEY, {KEY_POWER});
        break;
    case Kind::LidSwitch:
        libevdev_set_name(dev, name.empty() ? "Test lid switch" : name.c_str());
        libevdev_set_id_bustype(dev, BUS_HOST);
        enable(dev, EV_SW, {SW_LID});
        break;
    case Kind::Gamepad:
        libevdev_set_name(dev, name.empty() ? "Test gamepad" : name.c_str());
        libevdev_set_id_bustype(dev, BUS_USB);
        enable(dev, EV_KEY, {BTN_SOUTH, BTN_EAST, BTN_START});
        enableAbs(dev, ABS_X, 255, 0);
        enableAbs(dev, ABS_Y, 255, 0);
        break;
    case Kind::LidAndPowerButton:
        libevdev_set_name(dev, name.empty() ? "Test power/lid events" : name.c_str());
        libevdev_set_id_bustype(dev, BUS_HOST);
        enable(dev, EV_KEY, {KEY_POWER, KEY_SLEEP});
        enable(dev, EV_SW, {SW_LID});
        break;
    }
    if (libevdev_uinput_create_from_device(dev, LIBEVDEV_UINPUT_OPEN_MANAGED, &device_) != 0)
        device_ = nullptr;
    // The kernel device no longer depends on the description, so it is freed whether or not
    // creation worked.
    libevdev_free(dev);
}

UinputTestDevice::~UinputTestDevice() {
    if (device_)
        libevdev_uinput_destroy(device_);
}

std::string UinputTestDevice::devnode() const {
    const char* node = device_ ? libevdev_uinput_get_devnode(device_) : nullptr;
    return node ? node : "";
}

void UinputTestDevice::emit(std::uint16_t type, std::uint16_t code, std::int32_t value) {
    libevdev_uinput_write_event(device_, type, code, value);
    libevdev_uinput_write_event(device_, EV_SYN, SYN_REPORT, 0);
}

void UinputTestDevice::emitFrame(std::initializer_list<Event> events) {
    // Readers treat everything up to SYN_REPORT as simultaneous, so the whole list shares the one
    // below.
    for (const Event& e : events)
        libevdev_uinput_write_event(device_, e.type, e.code, e.value);
    libevdev_uinput_write_event(device_, EV_SYN, SYN_REPORT, 0);
}

void settleUdev() {
    if (std::system("udevadm settle --timeout=20") != 0) {
    }
}

EvdevReader::EvdevReader(const std::string& devnode) {
    // Without O_NONBLOCK the read loop in pending() would hang once the queue is empty.
    fd_ = ::open(devnode.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

EvdevReader::~EvdevReader() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::vector<input_event> EvdevReader::pending() {
    std::vector<input_event> out;
    input_event ev[64];
    while (true) {
        const ssize_t n = ::read(fd_, ev, sizeof ev);
        // An empty queue ends the loop with -1, and so does a descriptor that never opened: an
        // empty result alone does not prove silence, ok() must hold too.
        if (n <= 0)
            break;
        // evdev hands over whole records; a key press with its SYN_REPORT is two, of which one is
        // kept.
        for (ssize_t i = 0; i < n / static_cast<ssize_t>(sizeof(input_event)); ++i)
            if (ev[i].type != EV_SYN)
                out.push_back(ev[i]);
    }
    return out;
}

bool EvdevReader::waitFor(std::uint16_t type, std::uint16_t code, std::int32_t value,
                          std::chrono::milliseconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (true) {
        // Each pass drains the queue, so events that don't match, or that follow the match in the
        // same batch, are lost to later calls. The queue is checked before the clock, so even a
        // zero wait looks once.
        for (const input_event& ev : pending())
            if (ev.type == type && ev.code == code && ev.value == value)
                return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        // Sleeps just for the time left: with 500 ms allowed and an unrelated event after 200, the
        // next poll gets about 300.
        pollfd p{fd_, POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(left.count()));
    }
}

} // namespace pulcro::vmtest
