#pragma once

#include "RealPlatformBase.h"
#include "platform/linux/desktop/ProgramLayout.h"
#include "platform/linux/x11/X11GrabWatchdog.h"
#include "platform/linux/x11/X11InputAccess.h"
#include "platform/linux/x11/X11InputTapService.h"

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
class X11GrabPlatform final : public RealPlatformBase {
public:
    explicit X11GrabPlatform(xcb_connection_t* c, PointingDevices* devices = nullptr)
        : RealPlatformBase(buildBinDir()), devices_(devices ? *devices : real_.pointingDevices()),
          tap_(c, devices_, watchdogProgram()) {}
    InputTapService& inputTap() override { return tap_; }
    InputAccess& inputAccess() override { return access_; }
    PointingDevices& pointingDevices() override { return devices_; }

private:
    PointingDevices& devices_;
    X11InputTapService tap_;
    X11InputAccess access_;
};

} // namespace pulcro::testing
