#pragma once

#include <functional>
#include <memory>

namespace pulcro {

// A repeating timer on the main loop; stops when destroyed.
class RepeatingTimer {
public:
    virtual ~RepeatingTimer() = default;
};

class Timers {
public:
    virtual ~Timers() = default;
    virtual std::unique_ptr<RepeatingTimer> startRepeating(double intervalSeconds,
                                                           std::function<void()> tick) = 0;
    // Runs work once on the main loop after delaySeconds.
    virtual void singleShot(double delaySeconds, std::function<void()> work) = 0;
    // Runs work soon on a background thread.
    virtual void runInBackground(std::function<void()> work) = 0;
};

} // namespace pulcro
