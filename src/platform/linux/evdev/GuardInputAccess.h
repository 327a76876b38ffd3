#pragma once

#include "PolkitAuthority.h"
#include "platform/InputAccess.h"

#include <QString>

#include <functional>
#include <optional>

namespace pulcro {

// Whether the input guard can run: straight away when this user may already open the input
// devices, else when the installed guard's polkit action is not denied (allowed, or allowed after
// the password dialog). Prompting, when it cannot run, shows the input-access guidance.
class GuardInputAccess final : public InputAccess {
public:
    struct Facts {
        std::optional<QString> guard; // the guard program, if found
        bool directAccess = false;    // this user may open the event nodes
        bool installed = false;       // the guard found is the one the polkit action covers
        bool pkexec = false;          // pkexec is present
    };

    GuardInputAccess(Facts facts, const PolkitAuthority& polkit,
                     std::function<void()> showGuidance);

    bool isGranted(bool prompt) override;
    InputAccessRoute route() const override { return route_; }

private:
    InputAccessRoute currentRoute() const;

    const Facts facts_;
    const PolkitAuthority& polkit_;
    const std::function<void()> showGuidance_;
    InputAccessRoute route_ = InputAccessRoute::notPermitted;
};

} // namespace pulcro
