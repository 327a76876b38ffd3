#pragma once

#include "platform/Platform.h"

// The answers for a missing service: no tap, no input access, false, none, no devices, no watchers,
// no inhibitors, silence, no update framework. A backend that declines at start leaves its fallback
// in place.
namespace pulcro::fallback {

class NoInputTap final : public InputTapService {
public:
    std::unique_ptr<InputTap> createTap(TapScope, InputFilterCallback, void*) override {
        return nullptr;
    }
    KeyCodeSet undeliverableKeys() const override { return {}; }
    bool seesBuiltInPointerOnly() const override { return false; }
};

class NoInputAccess final : public InputAccess {
public:
    bool isGranted(bool) override { return false; }
    InputAccessRoute route() const override { return InputAccessRoute::notPermitted; }
};

// One way to lock, the complete one.
class NoLockModes final : public LockModes {
public:
    bool offersChoice() const override { return false; }
    LockMode mode() const override { return LockMode::complete; }
    void setMode(LockMode) override {}
    void setHoldWindow(HoldWindow*) override {}
};

class NoFnKeyMode final : public FnKeyMode {
public:
    FnKeyModeState read() override { return {}; }
    void writeFunctionKeysFirst() override {}
    void restore(const FnKeyModeState&) override {}
};

class NoCapsLock final : public CapsLock {
public:
    std::optional<bool> read() override { return std::nullopt; }
    void set(bool) override {}
};

class NoLightLevel final : public LightLevel {
public:
    bool exists() const override { return false; }
    std::optional<double> read() override { return std::nullopt; }
    void write(double) override {}
};

class NoPointingDevices final : public PointingDevices {
public:
    std::vector<PointingDevice> list() override { return {}; }
};

// Hands out tokens but never fires: the lock then ends only by the user.
class NoSessionEvents final : public SessionEvents {
public:
    WatchToken watch(SessionEvent, std::function<void()>) override { return next_++; }
    void unwatch(WatchToken) override {}

private:
    WatchToken next_ = 1;
};

// Nothing can be held off: sleep, shutdown and the power keys act as they always do.
class NoInhibitors final : public Inhibitors {
public:
    InhibitorToken take(Inhibition, const std::string&) override { return 0; }
    void release(InhibitorToken) override {}
};

class SilentAudio final : public AudioService {
public:
    std::unique_ptr<AudioPlayer> createPlayer(const std::string&) override { return nullptr; }
    void holdOutput(bool) override {}
};

class NoUpdateFramework final : public UpdateFramework {
public:
    std::unique_ptr<UpdateController> startController() override { return nullptr; }
};

} // namespace pulcro::fallback
