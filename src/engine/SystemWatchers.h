#pragma once

#include "platform/SessionEvents.h"

#include <QObject>
#include <QPointer>

#include <vector>

namespace pulcro {

class LockSession;

// The system events that end a lock: sleep, displays sleeping, a user switch, power off and the
// screen lock, each with the message the user then reads. Installed for the engine's whole life.
class SystemWatchers : public QObject {
    Q_OBJECT
public:
    SystemWatchers(SessionEvents& events, LockSession& session, QObject* parent = nullptr);
    ~SystemWatchers() override;

    void install();
    void remove();

    // The watches of sleep, displays sleeping, a user switch and power off.
    const std::vector<WatchToken>& sessionTokens() const { return sessionTokens_; }
    // The watch of the screen lock.
    const std::vector<WatchToken>& screenLockTokens() const { return screenLockTokens_; }

private:
    SessionEvents& events_;
    QPointer<LockSession> session_;
    std::vector<WatchToken> sessionTokens_;
    std::vector<WatchToken> screenLockTokens_;
};

} // namespace pulcro
