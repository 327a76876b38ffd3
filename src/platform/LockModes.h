#pragma once

#include <cstdint>

namespace pulcro {

class HoldWindow;

// The two ways a lock can take the input where a Wayland session offers both. The complete lock
// holds every key through the input guard and asks for an administrator's password; the
// full-screen lock holds them through a focused full-screen window of ours with the desktop's
// shortcuts inhibited, asks for nothing, and leaves the desktop the few keys it keeps for itself.
enum class LockMode : std::uint8_t { complete, fullScreen };

// Which of them the next lock uses. Main thread only.
class LockModes {
public:
    virtual ~LockModes() = default;
    // Both can lock here and the complete one needs a password: the user picks.
    virtual bool offersChoice() const = 0;
    // The way the next lock takes the input.
    virtual LockMode mode() const = 0;
    // Picks the way where offersChoice; elsewhere there is only one and nothing changes.
    virtual void setMode(LockMode mode) = 0;
    // The cleaning view a full-screen lock shows (the application's); none: no full-screen lock
    // can be taken.
    virtual void setHoldWindow(HoldWindow* window) = 0;
};

} // namespace pulcro
