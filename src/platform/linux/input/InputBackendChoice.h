#pragma once

#include "platform/LockModes.h"

namespace pulcro {

enum class InputBackend { guard, x11Grab, fullScreenHold };

// What the choice of a backend depends on, read once at start.
struct InputBackendFacts {
    // How the installed input guard's polkit action answers when asked without any interaction:
    // allowed (a rule), allowed once a password is given, or not at all (denied, no polkit, no
    // pkexec, no installed guard).
    enum class GuardAuthorisation { yes, password, no };

    bool x11Session = false;
    // This user may open the keyboards already: the guard runs without pkexec.
    bool directDeviceAccess = false;
    GuardAuthorisation polkit = GuardAuthorisation::no;
    // A Wayland compositor that lets a focused window inhibit its shortcuts.
    bool fullScreenHoldOffered = false;
};

struct InputBackendChoice {
    InputBackend backend;
    // Both lock here and the guard needs a password: the user picks (LockModes).
    bool userChooses = false;

    bool operator==(const InputBackendChoice&) const = default;
};

// Which backend holds the input during a lock. The input guard, which sees every key and each
// pointing device apart, wherever it runs without asking anyone. On X11 otherwise the X11 grab,
// which needs nothing. On Wayland otherwise the full-screen hold where the compositor offers it,
// with the guard through the password as the other pick (preferred says which the user took);
// elsewhere the guard, which asks for the password or, where it cannot run, says what to grant.
constexpr InputBackendChoice chooseInputBackend(const InputBackendFacts& facts,
                                                LockMode preferred = LockMode::fullScreen) {
    using Authorisation = InputBackendFacts::GuardAuthorisation;
    if (facts.directDeviceAccess)
        return {InputBackend::guard};
    if (facts.x11Session)
        return {InputBackend::x11Grab};
    if (facts.polkit == Authorisation::yes)
        return {InputBackend::guard};
    if (facts.fullScreenHoldOffered && facts.polkit == Authorisation::password)
        return {preferred == LockMode::complete ? InputBackend::guard
                                                : InputBackend::fullScreenHold,
                true};
    if (facts.fullScreenHoldOffered)
        return {InputBackend::fullScreenHold};
    return {InputBackend::guard};
}

} // namespace pulcro
