#pragma once

#include "platform/Timers.h"

#include <QThreadPool>

namespace pulcro {

// Main-loop timers on QTimer. Background work runs in order on one worker of our own, not on
// Qt's global pool (which keeps a thread per queued job alive for half a minute): the thread
// starts at the first job and ends after a while without work, so at rest there is none.
class QtTimers final : public Timers {
public:
    QtTimers();
    // Waits for background work in progress.
    ~QtTimers() override;
    std::unique_ptr<RepeatingTimer> startRepeating(double intervalSeconds,
                                                   std::function<void()> tick) override;
    void singleShot(double delaySeconds, std::function<void()> work) override;
    void runInBackground(std::function<void()> work) override;

private:
    QThreadPool worker_;
};

} // namespace pulcro
