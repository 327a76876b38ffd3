#pragma once

#include "platform/linux/LinuxPlatform.h"

#include <QString>

namespace pulcro::testing {

// The real Linux platform, every service passed through, for a test or benchmark that replaces
// one or two of them (the input tap, the input access) and keeps the rest real.
class RealPlatformBase : public Platform {
public:
    explicit RealPlatformBase(const QString& programDir) : real_(QString(), programDir) {}
    InputTapService& inputTap() override { return real_.inputTap(); }
    InputAccess& inputAccess() override { return real_.inputAccess(); }
    LockModes& lockModes() override { return real_.lockModes(); }
    FnKeyMode& fnKeyMode() override { return real_.fnKeyMode(); }
    KeyboardHardware& keyboardHardware() override { return real_.keyboardHardware(); }
    CapsLock& capsLock() override { return real_.capsLock(); }
    LightLevel& displayBrightness() override { return real_.displayBrightness(); }
    LightLevel& keyboardBacklight() override { return real_.keyboardBacklight(); }
    PointingDevices& pointingDevices() override { return real_.pointingDevices(); }
    SessionEvents& sessionEvents() override { return real_.sessionEvents(); }
    Inhibitors& inhibitors() override { return real_.inhibitors(); }
    Workspace& workspace() override { return real_.workspace(); }
    AudioService& audio() override { return real_.audio(); }
    ResourceLocator& resourceLocator() override { return real_.resourceLocator(); }
    Clock& clock() override { return real_.clock(); }
    MainQueue& mainQueue() override { return real_.mainQueue(); }
    Timers& timers() override { return real_.timers(); }
    UpdateFramework& updateFramework() override { return real_.updateFramework(); }

protected:
    LinuxPlatform real_;
};

} // namespace pulcro::testing
