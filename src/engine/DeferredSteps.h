#pragma once

#include "model/KeyCode.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pulcro {

// The steps the event filter defers to the main loop, kept in the order queued. Pushing does not
// allocate while fewer than kReserved steps are pending.
class DeferredSteps {
public:
    enum class Kind : std::uint8_t {
        keyPress,
        markOnly,
        media,
        detection,
        trackpad,
        unlock,
        // The lock ends because another window took the keyboard.
        unlockKeyboardTaken,
        // The lock ends because the session stopped being the active one.
        unlockSessionEnded,
    };
    struct Step {
        Kind kind;
        KeyCode code;
    };
    static constexpr std::size_t kReserved = 4096;

    DeferredSteps() {
        pending_.reserve(kReserved);
        running_.reserve(kReserved);
    }

    // True when the queue was empty before this push (the main loop needs a wake).
    bool push(Kind kind, KeyCode code) {
        const bool wasEmpty = pending_.empty();
        pending_.push_back({kind, code});
        return wasEmpty;
    }

    // Runs every pending step in order, including steps queued while running.
    template <typename F> void drain(F&& run) {
        while (!pending_.empty()) {
            running_.swap(pending_);
            for (const Step& s : running_)
                run(s);
            running_.clear();
        }
    }

    bool empty() const { return pending_.empty(); }

private:
    std::vector<Step> pending_;
    std::vector<Step> running_;
};

} // namespace pulcro
