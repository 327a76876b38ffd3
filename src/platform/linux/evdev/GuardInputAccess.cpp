#include "GuardInputAccess.h"

#include "GuardLocator.h"

namespace pulcro {

namespace {
QString action() {
    return QString::fromLatin1(GuardLocator::kPolkitAction);
}
} // namespace

GuardInputAccess::GuardInputAccess(Facts facts, PolkitAuthority& polkit,
                                   std::function<void()> showGuidance)
    : facts_(std::move(facts)), polkit_(polkit), showGuidance_(std::move(showGuidance)) {
    if (!asksPolkit())
        return;
    polkitAnswer_ = polkit_.check(action());
    // An administrator may grant or deny it while Pulcro runs.
    polkit_.followChanges(&context_, [this] { askAgain(); });
}

bool GuardInputAccess::asksPolkit() const {
    // pkexec runs only the installed guard, under Pulcro's own action: never a guard in a build
    // tree under pkexec's generic one, whose rules are not Pulcro's.
    return facts_.guard && !facts_.directAccess && facts_.pkexec && facts_.installed;
}

void GuardInputAccess::askAgain() {
    polkit_.ask(action(), &context_,
                [this](PolkitAuthority::Answer answer) { polkitAnswer_ = answer; });
}

InputAccessRoute GuardInputAccess::currentRoute() const {
    if (!facts_.guard)
        return InputAccessRoute::guardMissing;
    if (facts_.directAccess)
        return InputAccessRoute::inputGroup;
    if (!asksPolkit())
        return InputAccessRoute::notPermitted;
    switch (polkitAnswer_) {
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
    // For the next question: this one is answered from what polkit said last.
    if (asksPolkit())
        askAgain();
    const bool granted = routeGrantsAccess(route_);
    if (!granted && prompt && showGuidance_)
        showGuidance_();
    return granted;
}

} // namespace pulcro
