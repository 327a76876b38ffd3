#pragma once

#include "PolkitAuthority.h"
#include "platform/InputAccess.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace pulcro {

// Whether the input guard can run: straight away when this user may already open the input
// devices, else when the installed guard's polkit action is not denied (allowed, or allowed after
// the password dialog). Prompting, when it cannot run, shows the input-access guidance.
// polkit is asked once, waiting, when this is made; after that its answer is kept and asked for
// again without waiting, whenever polkit says something changed and at every isGranted, so a lock
// never waits on polkit.
class GuardInputAccess final : public InputAccess {
public:
    struct Facts {
        std::optional<QString> guard; // the guard program, if found
        bool directAccess = false;    // this user may open the event nodes
        bool installed = false;       // the guard found is the one the polkit action covers
        bool pkexec = false;          // pkexec is present
    };

    GuardInputAccess(Facts facts, PolkitAuthority& polkit, std::function<void()> showGuidance);

    bool isGranted(bool prompt) override;
    InputAccessRoute route() const override { return route_; }
    // polkit's answer for the guard's action as last heard (unavailable when not asked).
    PolkitAuthority::Answer polkitAnswer() const { return polkitAnswer_; }

private:
    // Whether the guard's way to run goes through polkit's answer.
    bool asksPolkit() const;
    InputAccessRoute currentRoute() const;
    void askAgain();

    const Facts facts_;
    PolkitAuthority& polkit_;
    const std::function<void()> showGuidance_;
    InputAccessRoute route_ = InputAccessRoute::notPermitted;
    PolkitAuthority::Answer polkitAnswer_ = PolkitAuthority::Answer::unavailable;
    // Answers that come after this object is gone go nowhere.
    QObject context_;
};

} // namespace pulcro
