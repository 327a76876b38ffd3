// Runs a Guard from poll(): the engine's pipes, the signal descriptor, hotplug and the devices.
#pragma once

#include "guard/FdOutput.h"
#include "guard/Guard.h"
#include "guard/SessionWatch.h"

namespace pulcro::guard {

class GuardLoop {
public:
    // `inFd` must be non-blocking unless `inSocket` (then it is read with MSG_DONTWAIT, leaving
    // its flags alone); `signalFd` may be -1; `session`, the watch on the caller's session, may
    // be null (no logind).
    GuardLoop(Guard& guard, DeviceLayer& layer, FdOutput& out, int inFd, int signalFd,
              bool inSocket = false, SessionWatch* session = nullptr)
        : guard_(guard), layer_(layer), out_(out), inFd_(inFd), signalFd_(signalFd),
          inSocket_(inSocket), session_(session) {}

    // Returns once the guard has ended; every device has been given back by then.
    void run();

private:
    Guard& guard_;
    DeviceLayer& layer_;
    FdOutput& out_;
    int inFd_;
    int signalFd_;
    bool inSocket_;
    SessionWatch* session_;
};

} // namespace pulcro::guard
