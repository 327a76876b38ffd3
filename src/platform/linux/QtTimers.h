#pragma once

#include "platform/Timers.h"

namespace pulcro {

// Main-loop timers on QTimer; background work on the global QThreadPool.
class QtTimers final : public Timers {
public:
    std::unique_ptr<RepeatingTimer> startRepeating(double intervalSeconds,
                                                   std::function<void()> tick) override;
    void singleShot(double delaySeconds, std::function<void()> work) override;
    void runInBackground(std::function<void()> work) override;
};

} // namespace pulcro
