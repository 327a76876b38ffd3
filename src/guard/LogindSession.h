// The caller's session as logind knows it, asked on the system bus with libdbus: which seat the
// guard may take devices of, and whether the session is still the active one. A user switch or a
// screen lock makes it inactive; the guard then gives everything back, whatever Pulcro does.
#pragma once

#include "guard/SessionWatch.h"

#include <sys/types.h>

#include <memory>
#include <string>

struct DBusConnection;

namespace pulcro::guard {

class LogindSession final : public SessionWatch {
public:
    struct Lookup {
        enum class Outcome {
            noLogind,  // no system bus, or no logind on it: seat0, and nothing to follow
            found,     // the session, its seat, and a watch on it
            noSession, // logind knows no session of the user on a seat for the caller
            inactive,  // the user's session is not the active one of its seat
            failed,    // logind did not answer as it should
        };
        Outcome outcome = Outcome::failed;
        std::string seat = "seat0";
        std::string reason; // for stderr, when not found
        std::unique_ptr<LogindSession> watch;
    };

    // Looks up the session of the process `caller` (Pulcro, the guard's parent), which must be
    // `uid`'s; where logind puts the caller in no session (a program of the user's service
    // manager) or in one on no seat, it takes `uid`'s display session, the one logind elects for
    // the user's desktop. Then its seat and whether it is active, and starts following its Active
    // property. Every call waits at most `timeoutMs`.
    static Lookup find(uid_t uid, pid_t caller, const std::string& busAddress,
                       int timeoutMs = 2000);
    // The system bus: DBUS_SYSTEM_BUS_ADDRESS for an unprivileged start (a privileged one has its
    // environment cleaned by pkexec and ignores it), else the standard socket.
    static std::string systemBusAddress();

    ~LogindSession() override;
    LogindSession(const LogindSession&) = delete;
    LogindSession& operator=(const LogindSession&) = delete;

    int fd() const override;
    bool stillActive() override;

    const std::string& sessionPath() const { return sessionPath_; }

private:
    LogindSession(DBusConnection* bus, std::string owner, std::string sessionPath, int timeoutMs)
        : bus_(bus), owner_(std::move(owner)), sessionPath_(std::move(sessionPath)),
          timeoutMs_(timeoutMs) {}
    // Asks logind for the session's Active property now: 1 active, 0 not, -1 no answer.
    int askActive();

    DBusConnection* bus_;
    std::string owner_; // logind's unique name: signals from anyone else are ignored
    std::string sessionPath_;
    int timeoutMs_;
    bool active_ = true;
};

} // namespace pulcro::guard
