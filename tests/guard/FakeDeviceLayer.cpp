/*
 * Simulates the guard's input devices in memory, so tests can plug, grab, press and unplug without
 * real hardware. The test side changes shared per-device state and queues events or hotplug
 * notices, then writes a byte to a pipe so that the matching descriptor becomes readable. The
 * guard's side waits on those descriptors and collects what was queued through the read methods,
 * which empty the pipe first. One mutex covers both sides, so they may run on different threads.
 * The layer owns the pipes and must outlive every device object it hands out.
 */
#include "FakeDeviceLayer.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <utility>

namespace pulcro::guard::testing {

namespace {

// Ends when read() finds the pipe empty and fails, which works only because the pipes are
// non-blocking; on a blocking one it would hang.
void drain(int fd) {
    char buf[64];
    while (::read(fd, buf, sizeof buf) > 0) {
    }
}

void makePipe(int& readFd, int& writeFd) {
    int fds[2];
    // The write end is non-blocking too, so a full pipe refuses the byte instead of stalling the
    // test. Nothing is lost by that, as a full pipe is already readable, and the writers ignore
    // the result.
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
        readFd = fds[0];
        writeFd = fds[1];
    }
}

} // namespace

// Holds the device state jointly with the layer, so what the guard does through this object shows
// up in the layer's queries. It does not close the descriptors; the layer does that when it is
// destroyed.
class FakeInput : public InputDevice {
public:
    FakeInput(FakeDeviceLayer& layer, std::shared_ptr<FakeDeviceState> state)
        : layer_(layer), state_(std::move(state)) {}
    ~FakeInput() override {
        std::lock_guard lock(layer_.mutex_);
        state_->open = false;
        state_->grabbed = false; // closing a node ends its grab
    }
    int fd() const override { return state_->readFd; }
    bool anyKeyDown() override {
        std::lock_guard lock(layer_.mutex_);
        return state_->keyDown;
    }
    Grab grab() override {
        std::lock_guard lock(layer_.mutex_);
        // Busy either because the test asked for a failure or because the device is already held.
        // A refused grab is not added to the count.
        if (state_->grabFails || state_->grabbed)
            return Grab::busy;
        state_->grabbed = true;
        ++state_->grabs;
        // Simulates a key pressed just as the grab happens: a check with anyKeyDown() before it
        // sees nothing, a check after it sees the key. The flag is cleared, so this happens once.
        if (state_->keyDownRightAfterGrab) {
            state_->keyDownRightAfterGrab = false;
            state_->keyDown = true;
        }
        return Grab::taken;
    }
    void ungrab() override {
        std::lock_guard lock(layer_.mutex_);
        state_->grabbed = false;
    }
    bool read(std::vector<RawEvent>& out) override {
        std::lock_guard lock(layer_.mutex_);
        // The wake-up bytes and the queued events are taken under one lock, so an event added
        // meanwhile keeps its own byte and wakes the reader again.
        drain(state_->readFd);
        while (!state_->queued.empty()) {
            out.push_back(state_->queued.front());
            state_->queued.pop_front();
        }
        // False once the device is unplugged, but events queued before that have still been
        // appended to out.
        return !state_->gone;
    }

private:
    FakeDeviceLayer& layer_;
    std::shared_ptr<FakeDeviceState> state_;
};

class FakeResend : public ResendDevice {
public:
    explicit FakeResend(FakeDeviceLayer& layer) : layer_(layer) {}
    bool emitLeftButton(bool down) override {
        {
            std::lock_guard lock(layer_.mutex_);
            layer_.resent_.push_back(down);
        }
        // Called after the lock is released, so the callback may use the layer's own methods,
        // which take the same mutex.
        if (layer_.onResend)
            layer_.onResend(down);
        return true;
    }

private:
    FakeDeviceLayer& layer_;
};

FakeDeviceLayer::FakeDeviceLayer() {
    makePipe(hotplugRead_, hotplugWrite_);
    makePipe(nodeRead_, nodeWrite_);
}

FakeDeviceLayer::~FakeDeviceLayer() {
    for (auto& [key, state] : states_) {
        ::close(state->readFd);
        ::close(state->writeFd);
    }
    ::close(hotplugRead_);
    ::close(hotplugWrite_);
    ::close(nodeRead_);
    ::close(nodeWrite_);
}

// The returned reference points into the list of present devices and should be used before that
// list changes again. Keys that should count as having power keys must be in powerKeys before this
// call.
DeviceCandidate& FakeDeviceLayer::add(const std::string& key,
                                      std::map<std::string, std::string> properties,
                                      std::uint16_t bus) {
    std::lock_guard lock(mutex_);
    auto state = std::make_shared<FakeDeviceState>();
    makePipe(state->readFd, state->writeFd);
    states_[key] = state;
    present_.push_back(DeviceCandidate{key, std::move(properties), bus, 0x1234, 0x5678, false});
    present_.back().powerKeys = powerKeys.count(key) > 0;
    return present_.back();
}

void FakeDeviceLayer::plug(const std::string& key, std::map<std::string, std::string> properties,
                           std::uint16_t bus) {
    // The mutex is taken in separate steps because add() locks it itself.
    bool appeared = false;
    {
        std::lock_guard lock(mutex_);
        appeared = states_.count(key) > 0;
    }
    DeviceCandidate candidate{key, properties, bus, 0x1234, 0x5678, false};
    candidate.powerKeys = powerKeys.count(key) > 0;
    // A node that appeared earlier already has its state, and the guard may hold it open. Keeping
    // that state lets the open device go on receiving events; a new one would cut it off.
    if (appeared) {
        std::lock_guard lock(mutex_);
        present_.push_back(candidate);
    } else {
        candidate = add(key, std::move(properties), bus);
    }
    std::lock_guard lock(mutex_);
    hotplug_.push_back(Hotplug{true, candidate});
    (void)!::write(hotplugWrite_, "+", 1);
}

// Simulates a node that exists before udev has described it: open() can find it, but list() does
// not show it until plug() is called with the same key.
void FakeDeviceLayer::appear(const std::string& key, std::map<std::string, std::string> properties,
                             std::uint16_t bus) {
    std::lock_guard lock(mutex_);
    auto state = std::make_shared<FakeDeviceState>();
    makePipe(state->readFd, state->writeFd);
    states_[key] = state;
    DeviceCandidate c{key, std::move(properties), bus, 0x1234, 0x5678, false};
    c.fromCapabilities = true;
    c.powerKeys = powerKeys.count(key) > 0;
    appeared_.push_back(c);
    (void)!::write(nodeWrite_, "n", 1);
}

std::vector<DeviceCandidate> FakeDeviceLayer::readNewNodes() {
    std::lock_guard lock(mutex_);
    drain(nodeRead_);
    // Hands over the pending nodes and leaves the list empty, so each is reported once.
    return std::exchange(appeared_, {});
}

// The key must be known already. The state stays in the map, so tests can still ask about the
// device, while open() now returns null and read() returns false. Only the hotplug pipe is written
// to, not the device's own.
void FakeDeviceLayer::unplug(const std::string& key) {
    std::lock_guard lock(mutex_);
    std::erase_if(present_, [&](const DeviceCandidate& c) { return c.key == key; });
    states_[key]->gone = true;
    Hotplug h;
    h.device.key = key;
    hotplug_.push_back(h);
    (void)!::write(hotplugWrite_, "-", 1);
}

void FakeDeviceLayer::queue(const std::string& key, std::uint16_t type, std::uint16_t code,
                            std::int32_t value) {
    std::lock_guard lock(mutex_);
    auto& state = states_.at(key);
    // Stamps the event with the same clock that nowUs() reports. It is worked out here because
    // nowUs() would lock the mutex already held.
    const std::int64_t now = realClock_ ? std::chrono::duration_cast<std::chrono::microseconds>(
                                              std::chrono::steady_clock::now().time_since_epoch())
                                              .count()
                                        : nowUs_;
    state->queued.push_back(RawEvent{now, type, code, value});
    (void)!::write(state->writeFd, "e", 1);
}

void FakeDeviceLayer::setKeyDown(const std::string& key, bool down) {
    std::lock_guard lock(mutex_);
    states_.at(key)->keyDown = down;
}

// Runs the change under the lock, so it must not call the layer's methods. Being a plain function
// pointer, it accepts only lambdas without captures.
void FakeDeviceLayer::with(const std::string& key, void (*change)(FakeDeviceState&)) {
    std::lock_guard lock(mutex_);
    change(*states_.at(key));
}

// Moves the simulated clock only; it has no effect on times while the real clock is in use.
void FakeDeviceLayer::advanceUs(std::int64_t us) {
    std::lock_guard lock(mutex_);
    nowUs_ += us;
}

bool FakeDeviceLayer::grabbed(const std::string& key) {
    std::lock_guard lock(mutex_);
    return states_.at(key)->grabbed;
}

bool FakeDeviceLayer::open(const std::string& key) {
    std::lock_guard lock(mutex_);
    return states_.at(key)->open;
}

int FakeDeviceLayer::grabs(const std::string& key) {
    std::lock_guard lock(mutex_);
    return states_.at(key)->grabs;
}

std::vector<bool> FakeDeviceLayer::resentClicks() {
    std::lock_guard lock(mutex_);
    return resent_;
}

std::vector<DeviceCandidate> FakeDeviceLayer::list() {
    std::lock_guard lock(mutex_);
    return present_;
}

std::vector<Hotplug> FakeDeviceLayer::readHotplug() {
    std::lock_guard lock(mutex_);
    drain(hotplugRead_);
    return std::exchange(hotplug_, {});
}

std::unique_ptr<InputDevice> FakeDeviceLayer::open(const DeviceCandidate& device) {
    std::lock_guard lock(mutex_);
    // Looks in the states rather than the present list, so a node can be opened before it is
    // plugged.
    auto it = states_.find(device.key);
    if (it == states_.end() || it->second->gone)
        return nullptr;
    it->second->open = true;
    return std::make_unique<FakeInput>(*this, it->second);
}

std::unique_ptr<ResendDevice> FakeDeviceLayer::makeResendDevice() {
    if (!resendAvailable)
        return nullptr;
    return std::make_unique<FakeResend>(*this);
}

std::int64_t FakeDeviceLayer::nowUs() {
    if (realClock_)
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    std::lock_guard lock(mutex_);
    return nowUs_;
}

std::map<std::string, std::string> keyboardProperties() {
    return {{"ID_INPUT", "1"}, {"ID_INPUT_KEY", "1"}, {"ID_INPUT_KEYBOARD", "1"}};
}

// A null integration leaves the tag out altogether, which is a different case from "external":
// classification then has to go by the bus.
std::map<std::string, std::string> touchpadProperties(const char* integration) {
    std::map<std::string, std::string> p{{"ID_INPUT", "1"}, {"ID_INPUT_TOUCHPAD", "1"}};
    if (integration)
        p["ID_INPUT_TOUCHPAD_INTEGRATION"] = integration;
    return p;
}

std::map<std::string, std::string> mouseProperties() {
    return {{"ID_INPUT", "1"}, {"ID_INPUT_MOUSE", "1"}};
}

std::map<std::string, std::string> switchProperties() {
    return {{"ID_INPUT", "1"}, {"ID_INPUT_SWITCH", "1"}};
}

// Has the key tag but not the keyboard tag, as a device with a few special keys would.
std::map<std::string, std::string> powerButtonProperties() {
    return {{"ID_INPUT", "1"}, {"ID_INPUT_KEY", "1"}};
}

std::map<std::string, std::string> lidAndPowerButtonProperties() {
    return {{"ID_INPUT", "1"}, {"ID_INPUT_KEY", "1"}, {"ID_INPUT_SWITCH", "1"}};
}

} // namespace pulcro::guard::testing
