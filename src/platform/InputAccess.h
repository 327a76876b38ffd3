#pragma once

namespace pulcro {

// The way a lock takes the session's input, which decides what the user is asked for.
enum class InputAccessRoute {
    x11Grab,      // the X server's own grab: nothing to grant
    fullScreen,   // a full-screen window of ours holds the keys (Wayland): nothing to grant
    inputGroup,   // the input guard opens the devices itself (the user is in the input group)
    polkitRule,   // the guard runs through pkexec, allowed without a question (a polkit rule)
    password,     // the guard runs through pkexec once an administrator's password is given
    notPermitted, // the guard may not run here: polkit refuses it, or pkexec is missing
    guardMissing, // the guard program is not installed
};

// Whether a lock can take the input by that way (with the password still to be given).
constexpr bool routeGrantsAccess(InputAccessRoute route) {
    return route != InputAccessRoute::notPermitted && route != InputAccessRoute::guardMissing;
}

// Whether this process may intercept the session's input.
class InputAccess {
public:
    virtual ~InputAccess() = default;
    // Whether a lock may take the input now; with prompt, the user may be asked to allow it.
    virtual bool isGranted(bool prompt) = 0;
    // The way a lock takes the input, as the last isGranted found it (asks nothing).
    virtual InputAccessRoute route() const = 0;
};

} // namespace pulcro
