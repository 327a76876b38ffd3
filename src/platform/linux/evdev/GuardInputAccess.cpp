#include "GuardInputAccess.h"

#include "GuardLocator.h"

namespace pulcro {

GuardInputAccess::GuardInputAccess(Facts facts, const PolkitAuthority& polkit,
                                   std::function<void()> showGuidance)
    : facts_(std::move(facts)), polkit_(polkit), showGuidance_(std::move(showGuidance)) {}

InputAccessRoute GuardInputAccess::currentRoute() const {
    if (!facts_.guard)
        return InputAccessRoute::guardMissing;
    if (facts_.directAccess)
        return InputAccessRoute::inputGroup;
    if (!facts_.pkexec)
        return InputAccessRoute::notPermitted;
    // pkexec runs only the installed guard, under Pulcro's own action: never a guard in a build
    // tree under pkexec's generic one, whose rules are not Pulcro's. Asked every time: an
    // administrator may grant or deny it while Pulcro runs.
    if (!facts_.installed)
        return InputAccessRoute::notPermitted;
    switch (polkit_.check(QString::fromLatin1(GuardLocator::kPolkitAction))) {
    case PolkitAuthority::Answer::yes:
        return InputAccessRoute::polkitRule;
    case PolkitAuthority::Answer::challenge:
        return InputAccessRoute::password;
    case PolkitAuthority::Answer::no:
    case PolkitAuthority::Answer::unavailable:
        return InputAccessRoute::notPermitted;
    }
    return InputAccessRoute::notPermitted;
}

bool GuardInputAccess::isGranted(bool prompt) {
    route_ = currentRoute();
    const bool granted = routeGrantsAccess(route_);
    if (!granted && prompt && showGuidance_)
        showGuidance_();
    return granted;
}

} // namespace pulcro
