#pragma once

#include "platform/Inhibitors.h"

#include <QCoreApplication>

namespace pulcro {

// What the system is asked to hold off while a lock is on: sleep and shutdown wait until the lock
// has ended, and logind does not act on the power, suspend and hibernate keys, so they can be
// wiped. Either can be refused; the lock goes on without it. Main thread only.
class InhibitorHold {
    Q_DECLARE_TR_FUNCTIONS(InhibitorHold)
public:
    explicit InhibitorHold(Inhibitors& inhibitors) : inhibitors_(inhibitors) {}
    ~InhibitorHold() { release(); }
    InhibitorHold(const InhibitorHold&) = delete;
    InhibitorHold& operator=(const InhibitorHold&) = delete;

    // Takes both, each naming why; what an earlier take still held is given back first.
    void take();
    // Gives back what is held; holding nothing, nothing happens.
    void release();

    // Logind's key inhibitor is held: a power key press reaches no one else (constant work, for
    // the event filter).
    bool holdsPowerKeys() const { return powerKeys_ != 0; }
    bool holdsSleep() const { return sleep_ != 0; }

private:
    Inhibitors& inhibitors_;
    InhibitorToken sleep_ = 0;
    InhibitorToken powerKeys_ = 0;
};

} // namespace pulcro
