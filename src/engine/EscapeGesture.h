#pragma once

#include <chrono>
#include <optional>

namespace pulcro {

// Escape pressed three times, each press less than two seconds after the previous one, ends the
// lock. Timed on the monotonic clock, so a wall clock set back or forward between two presses
// changes nothing. Constant work: the event filter counts each press before it returns.
class EscapeGesture {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    static constexpr std::chrono::duration<double> window{2.0};
    static constexpr int pressesToEnd = 3;

    // A new lock: the next press counts as the first.
    void reset() {
        count_ = 0;
        lastPress_.reset();
    }
    // An Escape press at now; true when it is the press that ends the lock (the count starts
    // again from 0).
    bool press(TimePoint now) {
        count_ = lastPress_ && now - *lastPress_ < window ? count_ + 1 : 1;
        lastPress_ = now;
        if (count_ < pressesToEnd)
            return false;
        count_ = 0;
        return true;
    }

    int count() const { return count_; }
    std::optional<TimePoint> lastPress() const { return lastPress_; }

private:
    int count_ = 0;
    std::optional<TimePoint> lastPress_;
};

} // namespace pulcro
