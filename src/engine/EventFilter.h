#pragma once

#include "platform/InputEvent.h"

namespace pulcro {

inline constexpr double kEscapeWindowSeconds = 2.0;
inline constexpr int kEscapePressesToUnlock = 3;

// The tap callback: decides pass or drop for each event while the lock is on, and defers every
// state change to the main loop. userData is the LockSession. Constant work, no allocation.
FilterResult keyboardEventFilter(const InputEvent& event, void* userData);

} // namespace pulcro
