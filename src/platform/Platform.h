/*
 * Hands out the system services as abstract interfaces, so callers depend on no backend. Each
 * accessor returns a reference, so an implementation must own an object for every service, even
 * one the machine lacks. The absence then shows in that object's answers: LightLevel::exists() is
 * false, or startController() returns nullptr.
 */
#pragma once

#include "Audio.h"
#include "CapsLock.h"
#include "Clock.h"
#include "FnKeyMode.h"
#include "Inhibitors.h"
#include "InputAccess.h"
#include "InputTap.h"
#include "KeyboardHardware.h"
#include "LightLevel.h"
#include "LockModes.h"
#include "MainQueue.h"
#include "PointingDevices.h"
#include "ResourceLocator.h"
#include "SessionEvents.h"
#include "Timers.h"
#include "UpdateFramework.h"
#include "Workspace.h"

namespace pulcro {

// Every operating-system service the engine and the shell call. The engine never calls the
// system directly.
class Platform {
public:
    virtual ~Platform() = default;
    virtual InputTapService& inputTap() = 0;
    virtual InputAccess& inputAccess() = 0;
    // LinuxPlatform returns one and the same object here and from inputTap() and inputAccess().
    virtual LockModes& lockModes() = 0;
    virtual FnKeyMode& fnKeyMode() = 0;
    virtual KeyboardHardware& keyboardHardware() = 0;
    virtual CapsLock& capsLock() = 0;
    virtual LightLevel& displayBrightness() = 0;
    virtual LightLevel& keyboardBacklight() = 0;
    virtual PointingDevices& pointingDevices() = 0;
    virtual SessionEvents& sessionEvents() = 0;
    virtual Inhibitors& inhibitors() = 0;
    virtual Workspace& workspace() = 0;
    virtual AudioService& audio() = 0;
    virtual ResourceLocator& resourceLocator() = 0;
    virtual Clock& clock() = 0;
    virtual MainQueue& mainQueue() = 0;
    virtual Timers& timers() = 0;
    virtual UpdateFramework& updateFramework() = 0;
};

} // namespace pulcro
