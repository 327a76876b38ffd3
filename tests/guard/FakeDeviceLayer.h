// A device layer in memory: devices are scripted (keys down, events, grab failures, removal) and
// every grab, ungrab and re-sent click is recorded. Each device has a pipe so that GuardLoop can
// poll it like a real node. Thread-safe, for tests that run the loop on a thread of its own.
#pragma once

#include "guard/DeviceLayer.h"
#include "guard/GuardProtocol.h"

#include <linux/input.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace pulcro::guard::testing {

struct FakeDeviceState {
    bool keyDown = false;
    bool keyDownRightAfterGrab = false; // a key goes down between the look and the grab, once
    bool grabFails = false;
    bool grabbed = false;
    bool open = false;
    bool gone = false;
    int grabs = 0;
    std::deque<RawEvent> queued;
    int readFd = -1;
    int writeFd = -1;
};

class FakeDeviceLayer : public DeviceLayer {
public:
    FakeDeviceLayer();
    ~FakeDeviceLayer() override;

    // Scripting, from the test.
    DeviceCandidate& add(const std::string& key, std::map<std::string, std::string> properties,
                         std::uint16_t bus = BUS_USB);
    void plug(const std::string& key, std::map<std::string, std::string> properties,
              std::uint16_t bus = BUS_USB);
    void unplug(const std::string& key);
    // A node appears in the device folder before udev has described it; `properties` are what
    // its capabilities say. plug() with the same key is udev's description arriving later.
    void appear(const std::string& key, std::map<std::string, std::string> properties,
                std::uint16_t bus = BUS_USB);
    void queue(const std::string& key, std::uint16_t type, std::uint16_t code, std::int32_t value);
    void setKeyDown(const std::string& key, bool down);
    void with(const std::string& key, void (*change)(FakeDeviceState&));
    void advanceUs(std::int64_t us);
    void setRealClock(bool real) { realClock_ = real; }
    bool resendAvailable = true;
    // The devices (by key) whose keys include the power or sleep key; set before adding them.
    std::set<std::string> powerKeys;
    // Called (on the guard's thread) for each re-sent click, after it is recorded.
    std::function<void(bool down)> onResend;

    // Observing.
    bool grabbed(const std::string& key);
    bool open(const std::string& key);
    int grabs(const std::string& key);
    std::vector<bool> resentClicks();

    // DeviceLayer
    std::vector<DeviceCandidate> list() override;
    int hotplugFd() override { return hotplugRead_; }
    std::vector<Hotplug> readHotplug() override;
    int nodeWatchFd() override { return nodeRead_; }
    std::vector<DeviceCandidate> readNewNodes() override;
    std::unique_ptr<InputDevice> open(const DeviceCandidate& device) override;
    std::unique_ptr<ResendDevice> makeResendDevice() override;
    std::int64_t nowUs() override;

private:
    friend class FakeInput;
    friend class FakeResend;
    std::mutex mutex_;
    std::vector<DeviceCandidate> present_;
    std::map<std::string, std::shared_ptr<FakeDeviceState>> states_;
    std::vector<Hotplug> hotplug_;
    std::vector<DeviceCandidate> appeared_;
    int nodeRead_ = -1;
    int nodeWrite_ = -1;
    std::vector<bool> resent_;
    std::int64_t nowUs_ = 1'000'000;
    bool realClock_ = false;
    int hotplugRead_ = -1;
    int hotplugWrite_ = -1;
};

// Properties udev gives the common devices.
std::map<std::string, std::string> keyboardProperties();
std::map<std::string, std::string> touchpadProperties(const char* integration);
std::map<std::string, std::string> mouseProperties();
std::map<std::string, std::string> switchProperties();
std::map<std::string, std::string> powerButtonProperties();
// A switch device that carries the power button too ("Apple SMC power/lid events"); add its key
// to FakeDeviceLayer::powerKeys.
std::map<std::string, std::string> lidAndPowerButtonProperties();

} // namespace pulcro::guard::testing
