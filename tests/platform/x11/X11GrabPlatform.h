#pragma once

#include "platform/linux/LinuxPlatform.h"
#include "platform/linux/ProgramLayout.h"
#include "platform/linux/x11/X11GrabWatchdog.h"
#include "platform/linux/x11/X11InputTapService.h"
#include "platform/linux/x11/X11Trust.h"

#include <QString>

namespace pulcro::testing {

// Pulcro's helper programs, found from the build tree's bin/ as the program finds them.
inline QString buildBinDir() {
    return QStringLiteral(PULCRO_BUILD_BINDIR);
}
inline std::string watchdogProgram() {
    return ProgramLayout(buildBinDir())
        .helperProgram(QString::fromLatin1(X11GrabWatchdog::kProgramName))
        .toStdString();
}

// The real Linux platform with the X11 grab as its input tap, whichever backend the machine
// would choose (as root with the input devices open to it, the guard), and the attached pointing
// devices listed by the given service, or by the real one.
class X11GrabPlatform final : public Platform {
public:
    explicit X11GrabPlatform(xcb_connection_t* c, PointingDevices* devices = nullptr)
        : devices_(devices ? *devices : real_.pointingDevices()),
          tap_(c, devices_, watchdogProgram()) {}
    InputTapService& inputTap() override { return tap_; }
    AccessibilityTrust& trust() override { return trust_; }
    PointingDevices& pointingDevices() override { return devices_; }
    FnKeyMode& fnKeyMode() override { return real_.fnKeyMode(); }
    CapsLock& capsLock() override { return real_.capsLock(); }
    LightLevel& displayBrightness() override { return real_.displayBrightness(); }
    LightLevel& keyboardBacklight() override { return real_.keyboardBacklight(); }
    SessionEvents& sessionEvents() override { return real_.sessionEvents(); }
    Inhibitors& inhibitors() override { return real_.inhibitors(); }
    Workspace& workspace() override { return real_.workspace(); }
    AudioService& audio() override { return real_.audio(); }
    Bundle& bundle() override { return real_.bundle(); }
    Clock& clock() override { return real_.clock(); }
    MainQueue& mainQueue() override { return real_.mainQueue(); }
    Timers& timers() override { return real_.timers(); }
    UpdateFramework& updateFramework() override { return real_.updateFramework(); }

private:
    LinuxPlatform real_{QString(), buildBinDir()};
    PointingDevices& devices_;
    X11InputTapService tap_;
    X11Trust trust_;
};

} // namespace pulcro::testing
