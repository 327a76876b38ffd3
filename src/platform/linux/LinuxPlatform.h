#pragma once

#include "platform/Platform.h"

#include <QString>

#include <memory>
#include <string>

namespace pulcro {

class InputBackendSwitch;
class PolkitAuthority;

// The real platform: each service is the first Linux backend that fits the running session, or
// the fallback answer for a missing service. Create after the Qt application object.
class LinuxPlatform final : public Platform {
public:
    // Resources from the installed tree around the running program.
    LinuxPlatform();
    // Resources from the given folder (tests and benchmarks, which live outside that tree).
    explicit LinuxPlatform(const QString& resourceDir);
    // ... and helper programs from the tree whose bin/ is programDir.
    LinuxPlatform(const QString& resourceDir, const QString& programDir);
    ~LinuxPlatform() override;

    // Before the Qt application exists: why no graphical session can be opened (a line for the
    // user), or empty when one can. An X display that cannot be reached would otherwise make Qt
    // abort with a page of text.
    static QString displayProblem();

    InputTapService& inputTap() override;
    InputAccess& inputAccess() override;
    LockModes& lockModes() override;
    FnKeyMode& fnKeyMode() override { return *fnKeyMode_; }
    KeyboardHardware& keyboardHardware() override { return *keyboardHardware_; }
    CapsLock& capsLock() override { return *capsLock_; }
    LightLevel& displayBrightness() override { return *brightness_; }
    LightLevel& keyboardBacklight() override { return *backlight_; }
    PointingDevices& pointingDevices() override { return *pointing_; }
    SessionEvents& sessionEvents() override { return *sessionEvents_; }
    Inhibitors& inhibitors() override { return *inhibitors_; }
    Workspace& workspace() override { return *workspace_; }
    AudioService& audio() override { return *audio_; }
    ResourceLocator& resourceLocator() override { return *resources_; }
    Clock& clock() override { return *clock_; }
    MainQueue& mainQueue() override { return *mainQueue_; }
    Timers& timers() override { return *timers_; }
    UpdateFramework& updateFramework() override { return *updateFramework_; }

private:
    std::unique_ptr<ResourceLocator> resources_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<MainQueue> mainQueue_;
    std::unique_ptr<Timers> timers_;
    std::unique_ptr<PolkitAuthority> polkit_;
    std::unique_ptr<InputBackendSwitch> input_;
    std::unique_ptr<FnKeyMode> fnKeyMode_;
    std::unique_ptr<KeyboardHardware> keyboardHardware_;
    std::unique_ptr<CapsLock> capsLock_;
    std::unique_ptr<LightLevel> brightness_;
    std::unique_ptr<LightLevel> backlight_;
    std::unique_ptr<PointingDevices> pointing_;
    std::unique_ptr<SessionEvents> sessionEvents_;
    std::unique_ptr<Inhibitors> inhibitors_;
    std::unique_ptr<Workspace> workspace_;
    std::unique_ptr<AudioService> audio_;
    std::unique_ptr<UpdateFramework> updateFramework_;
};

} // namespace pulcro
