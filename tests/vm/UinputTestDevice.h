// A uinput device made inside the VM, described in a few lines (keyboard, built-in touchpad, USB
// mouse, power button, lid switch, both in one, gamepad), and a plain evdev reader of any node:
// "another program".
#pragma once

#include <linux/input.h>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

struct libevdev_uinput;

namespace pulcro::vmtest {

class UinputTestDevice {
public:
    // LidAndPowerButton: one device with the lid switch and the power and sleep keys, as
    // "Apple SMC power/lid events" is.
    enum class Kind {
        Keyboard,
        BuiltInTouchpad,
        UsbMouse,
        PowerButton,
        LidSwitch,
        LidAndPowerButton,
        Gamepad,
    };

    explicit UinputTestDevice(Kind kind, const std::string& name = {});
    ~UinputTestDevice();
    UinputTestDevice(const UinputTestDevice&) = delete;
    UinputTestDevice& operator=(const UinputTestDevice&) = delete;

    bool ok() const { return device_ != nullptr; }
    std::string devnode() const;
    // One event followed by a synchronisation.
    void emit(std::uint16_t type, std::uint16_t code, std::int32_t value);
    // Several events as one frame (a touch with its position), then the synchronisation.
    struct Event {
        std::uint16_t type;
        std::uint16_t code;
        std::int32_t value;
    };
    void emitFrame(std::initializer_list<Event> events);

private:
    libevdev_uinput* device_ = nullptr;
};

// Waits until udev has processed every device added so far.
void settleUdev();

class EvdevReader {
public:
    explicit EvdevReader(const std::string& devnode);
    ~EvdevReader();
    EvdevReader(const EvdevReader&) = delete;
    EvdevReader& operator=(const EvdevReader&) = delete;

    bool ok() const { return fd_ >= 0; }
    // Events already delivered (the kernel delivers during the writer's write()), without SYN.
    std::vector<input_event> pending();
    // True when an event of type/code/value arrives before the deadline.
    bool waitFor(std::uint16_t type, std::uint16_t code, std::int32_t value,
                 std::chrono::milliseconds within);

private:
    int fd_ = -1;
};

} // namespace pulcro::vmtest
