#pragma once

#include <chrono>

namespace pulcro {

class Clock {
public:
    virtual ~Clock() = default;
    // For intervals, waits and polls: never steps, whatever happens to the wall clock.
    virtual std::chrono::steady_clock::time_point monotonicNow() const = 0;
    // For dates that are shown or stored.
    virtual std::chrono::system_clock::time_point wallNow() const = 0;
};

} // namespace pulcro
