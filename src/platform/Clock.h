#pragma once

#include <chrono>

namespace pulcro {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since 1 January 2001, UTC.
    virtual double absoluteTime() const = 0;
    // A monotonic clock for waits and polls.
    virtual std::chrono::steady_clock::time_point monotonicNow() const = 0;
};

} // namespace pulcro
