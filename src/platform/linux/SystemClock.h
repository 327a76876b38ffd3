/*
 * Gives wall time through absoluteTime() and time that never runs backwards through
 * monotonicNow().
 */
#pragma once

#include "platform/Clock.h"

namespace pulcro {

class SystemClock final : public Clock {
public:
    double absoluteTime() const override;
    std::chrono::steady_clock::time_point monotonicNow() const override {
        return std::chrono::steady_clock::now();
    }
};

} // namespace pulcro
