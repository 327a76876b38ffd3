#include "LinuxPlatform.h"

#include "BasicWorkspace.h"
#include "DirectoryBundle.h"
#include "Fallbacks.h"
#include "QtMainQueue.h"
#include "QtTimers.h"
#include "SystemClock.h"
#include "sound/SdlAudioService.h"
#include "x11/X11InputTapService.h"
#include "x11/X11Session.h"
#include "x11/X11Trust.h"

namespace pulcro {

LinuxPlatform::LinuxPlatform()
    : bundle_(std::make_unique<DirectoryBundle>(DirectoryBundle::locateResources())),
      clock_(std::make_unique<SystemClock>()), mainQueue_(std::make_unique<QtMainQueue>()),
      timers_(std::make_unique<QtTimers>()) {
    // Input interception and trust.
    if (xcb_connection_t* x11 = X11Session::connection()) {
        inputTap_ = std::make_unique<X11InputTapService>(x11);
        trust_ = std::make_unique<X11Trust>();
    } else {
        inputTap_ = std::make_unique<fallback::NoInputTap>();
        trust_ = std::make_unique<fallback::NotTrusted>();
    }

    // Hardware state.
    fnKeyMode_ = std::make_unique<fallback::NoFnKeyMode>();
    capsLock_ = std::make_unique<fallback::NoCapsLock>();
    brightness_ = std::make_unique<fallback::NoLightLevel>();
    backlight_ = std::make_unique<fallback::NoLightLevel>();

    // Devices, session events, desktop.
    pointing_ = std::make_unique<fallback::NoPointingDevices>();
    sessionEvents_ = std::make_unique<fallback::NoSessionEvents>();
    workspace_ = std::make_unique<BasicWorkspace>();

    // Sound.
    audio_ = std::make_unique<SdlAudioService>();

    // Updates: distributions update the program.
    updateFramework_ = std::make_unique<fallback::NoUpdateFramework>();
}

LinuxPlatform::~LinuxPlatform() = default;

} // namespace pulcro
