// What GuardLoop needs of the watch on the caller's session: a descriptor to poll and a look at
// what arrived on it. The real one follows logind over the system bus (LogindSession).
#pragma once

namespace pulcro::guard {

class SessionWatch {
public:
    virtual ~SessionWatch() = default;
    // Becomes readable when something about the session may have changed.
    virtual int fd() const = 0;
    // Reads what arrived; false once the session is no longer active (or can no longer be
    // followed, which the guard treats the same way).
    virtual bool stillActive() = 0;
};

} // namespace pulcro::guard
