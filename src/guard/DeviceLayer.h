// What the guard needs of the devices, behind one interface so that its protocol, validation and
// timeouts are tested on the host with fakes; the real layer is libudev + libevdev + uinput.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pulcro::guard {

// One evdev input node as udev lists it. `key` identifies it for removals (the udev syspath);
// it is never sent to the engine.
struct DeviceCandidate {
    std::string key;
    std::map<std::string, std::string> properties; // udev ID_INPUT_* properties and ID_SEAT
    std::uint16_t bus = 0;
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    bool isResendDevice = false; // the guard's own uinput device
    // Described from the node's own capabilities the moment it appeared, before udev's rules ran:
    // the properties are the guard's reading of them, and udev's confirmation follows.
    bool fromCapabilities = false;
    // It can send KEY_POWER or KEY_SLEEP (its key capabilities), which matters for a switch.
    bool powerKeys = false;
};

// What an event node says it can do (EVIOCGBIT and EVIOCGPROP), one bit per code.
struct Capabilities {
    std::vector<bool> ev, key, rel, abs, sw, prop;
};

struct RawEvent {
    std::int64_t timeUs = 0; // CLOCK_MONOTONIC
    std::uint16_t type = 0;
    std::uint16_t code = 0;
    std::int32_t value = 0;
};

struct Hotplug {
    bool added = false;
    DeviceCandidate device; // for a removal only `key` is set
};

// An opened event node. Closing it (destruction) gives up any grab.
class InputDevice {
public:
    virtual ~InputDevice() = default;
    // The descriptor to poll for readability.
    virtual int fd() const = 0;
    // True when any key or button of the device is down now (EVIOCGKEY).
    virtual bool anyKeyDown() = 0;
    enum class Grab { taken, busy, failed };
    // Takes the device for this process alone (EVIOCGRAB 1); busy when another program holds it.
    virtual Grab grab() = 0;
    // Gives the device back (EVIOCGRAB 0).
    virtual void ungrab() = 0;
    // Appends the events waiting on the device; false when the device is gone.
    virtual bool read(std::vector<RawEvent>& out) = 0;
};

// The one device that re-sends passed events; it looks like a mouse (left button, relative axes).
class ResendDevice {
public:
    virtual ~ResendDevice() = default;
    // Emits the left button going down (true) or up, followed by a synchronisation.
    virtual bool emitLeftButton(bool down) = 0;
};

class DeviceLayer {
public:
    virtual ~DeviceLayer() = default;
    // Every evdev input node udev knows now.
    virtual std::vector<DeviceCandidate> list() = 0;
    // Descriptor that becomes readable on hotplug, or -1.
    virtual int hotplugFd() = 0;
    // The input nodes added and removed since the last call.
    virtual std::vector<Hotplug> readHotplug() = 0;
    // Descriptor that becomes readable when an event node appears in /dev/input, before udev
    // has even run its rules for it (the desktop waits for udev); -1 when not watched.
    virtual int nodeWatchFd() { return -1; }
    // The nodes that appeared since the last call, described from their capabilities.
    virtual std::vector<DeviceCandidate> readNewNodes() { return {}; }
    // Opens a node that list() or readHotplug() gave; null when it cannot be opened.
    virtual std::unique_ptr<InputDevice> open(const DeviceCandidate& device) = 0;
    // Makes the re-send device; null when uinput is not available. Called at most once.
    virtual std::unique_ptr<ResendDevice> makeResendDevice() = 0;
    // Current CLOCK_MONOTONIC time in microseconds (the clock of RawEvent::timeUs).
    virtual std::int64_t nowUs() = 0;
};

} // namespace pulcro::guard
