#include "GuardTrust.h"

#include "GuardLocator.h"

namespace pulcro {

GuardTrust::GuardTrust(Facts facts, const PolkitAuthority& polkit,
                       std::function<void()> showGuidance)
    : facts_(std::move(facts)), polkit_(polkit), showGuidance_(std::move(showGuidance)) {}

bool GuardTrust::canRun() const {
    if (!facts_.guard)
        return false;
    if (facts_.directAccess)
        return true;
    if (!facts_.pkexec)
        return false;
    // pkexec runs the installed guard under its own action; any other program (a guard in a
    // build tree) falls under pkexec's generic one. Asked every time: an administrator may grant
    // or deny it while Pulcro runs.
    const char* action = facts_.installed ? GuardLocator::kPolkitAction : kPkexecGenericAction;
    switch (polkit_.check(QString::fromLatin1(action))) {
    case PolkitAuthority::Answer::yes:
    case PolkitAuthority::Answer::challenge:
        return true;
    case PolkitAuthority::Answer::no:
    case PolkitAuthority::Answer::unavailable:
        return false;
    }
    return false;
}

bool GuardTrust::isTrusted(bool prompt) {
    const bool trusted = canRun();
    if (!trusted && prompt && showGuidance_)
        showGuidance_();
    return trusted;
}

} // namespace pulcro
