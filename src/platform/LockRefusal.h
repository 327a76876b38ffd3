#pragma once

#include <QString>

namespace pulcro {

// Why a lock could not take the input. The engine shows a text for each; `pulcro --lock` names it
// on stderr and in its exit status. A plain value, so a start that answers later can carry it too.
enum class LockRefusal {
    failed,                // none of the causes below: the detail says what happened
    noInputAccess,         // this user may not take the input at all
    notAuthorised,         // polkit said no
    noAuthenticationAgent, // nobody could ask for the password: no polkit agent runs
    dialogDismissed,       // the password dialog was closed without authorising
    keyboardBusy,          // another program holds the keyboard
    guardMissing,          // the input guard is not installed, or could not be started
    nothingHeld,           // the input guard could open no keyboard: the lock would hold nothing
    noActiveSession,       // logind knows no active session of this user on a seat for Pulcro
    sessionUnknown,        // logind did not answer as it should about this user's session
};
inline constexpr LockRefusal kLastLockRefusal = LockRefusal::sessionUnknown;

// A refused tap: the cause, and what the backend saw (English, for stderr; never key data).
struct TapRefusal {
    LockRefusal cause = LockRefusal::failed;
    QString detail;
};

// The cause in a few English words, for stderr.
inline const char* describe(LockRefusal cause) {
    switch (cause) {
    case LockRefusal::failed:
        return "the lock could not start";
    case LockRefusal::noInputAccess:
        return "no permission to take the input";
    case LockRefusal::notAuthorised:
        return "polkit did not authorise the input guard";
    case LockRefusal::noAuthenticationAgent:
        return "no polkit authentication agent is running to ask for the password";
    case LockRefusal::dialogDismissed:
        return "the password dialog was dismissed";
    case LockRefusal::keyboardBusy:
        return "another program holds the keyboard";
    case LockRefusal::guardMissing:
        return "the input guard is missing";
    case LockRefusal::nothingHeld:
        return "the input guard could open no keyboard";
    case LockRefusal::noActiveSession:
        return "this session is not the active one on a seat";
    case LockRefusal::sessionUnknown:
        return "logind did not say which session is this user's";
    }
    return "the lock could not start";
}

// The cause's name where another process reads it (a D-Bus error name's last element).
inline const char* nameOf(LockRefusal cause) {
    switch (cause) {
    case LockRefusal::failed:
        return "Failed";
    case LockRefusal::noInputAccess:
        return "NoInputAccess";
    case LockRefusal::notAuthorised:
        return "NotAuthorised";
    case LockRefusal::noAuthenticationAgent:
        return "NoAuthenticationAgent";
    case LockRefusal::dialogDismissed:
        return "DialogDismissed";
    case LockRefusal::keyboardBusy:
        return "KeyboardBusy";
    case LockRefusal::guardMissing:
        return "GuardMissing";
    case LockRefusal::nothingHeld:
        return "NothingHeld";
    case LockRefusal::noActiveSession:
        return "NoActiveSession";
    case LockRefusal::sessionUnknown:
        return "SessionUnknown";
    }
    return "Failed";
}

inline LockRefusal refusalNamed(const QString& name) {
    for (int i = 0; i <= static_cast<int>(kLastLockRefusal); ++i) {
        const auto cause = static_cast<LockRefusal>(i);
        if (name == QLatin1String(nameOf(cause)))
            return cause;
    }
    return LockRefusal::failed;
}

// The one line a refused lock writes on stderr.
inline QString refusalLine(const TapRefusal& refusal) {
    QString line = QStringLiteral("Pulcro: the lock was refused: ") +
                   QString::fromLatin1(describe(refusal.cause));
    if (!refusal.detail.isEmpty())
        line += QStringLiteral(" (") + refusal.detail + QLatin1Char(')');
    return line;
}

// The exit status of `pulcro --lock` for a refused lock: one per cause, never 0.
inline int exitStatusOf(LockRefusal cause) {
    return 2 + static_cast<int>(cause);
}

} // namespace pulcro
