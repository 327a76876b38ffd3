#pragma once

namespace pulcro {

enum class InputBackend { guard, x11Grab };

// Which backend holds the input during a lock. The input guard works on every session and sees
// every key and each pointing device apart; on X11 it is taken when it needs no password (the
// user may open the devices already), else the X11 grab, which needs nothing at all.
constexpr InputBackend chooseInputBackend(bool x11Session, bool directDeviceAccess) {
    return x11Session && !directDeviceAccess ? InputBackend::x11Grab : InputBackend::guard;
}

} // namespace pulcro
