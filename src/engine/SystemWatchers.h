#pragma once

#include "platform/SessionEvents.h"

#include <QPointer>
#include <QString>

#include <vector>

namespace pulcro {

class KeyboardBlocker;

// The system events that end a lock: sleep, displays sleeping, a user switch, power off and the
// screen lock. Installed for the engine's whole life.
class SystemWatchers {
public:
    SystemWatchers(SessionEvents& events, KeyboardBlocker& engine);
    ~SystemWatchers();

    void install();
    void remove();

    const std::vector<WatchToken>& workspaceTokens() const { return workspaceTokens_; }
    const std::vector<WatchToken>& distributedTokens() const { return distributedTokens_; }

private:
    SessionEvents& events_;
    QPointer<KeyboardBlocker> engine_;
    std::vector<WatchToken> workspaceTokens_;
    std::vector<WatchToken> distributedTokens_;
};

} // namespace pulcro
