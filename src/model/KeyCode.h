#pragma once

#include <linux/input-event-codes.h>

#include <cstdint>

namespace pulcro {

// A kernel key code (KEY_* of linux/input-event-codes.h): the identity of a physical key
// everywhere in Pulcro, as evdev reports it and as X reports it less 8.
using KeyCode = std::uint16_t;

inline constexpr KeyCode kEscapeKeyCode = KEY_ESC;
// The Touch ID key reports itself as the power button.
inline constexpr KeyCode kTouchIdKeyCode = KEY_POWER;
inline constexpr KeyCode kFnKeyCode = KEY_FN;
// Marks a key item without a key code; skipped by every derived set.
inline constexpr KeyCode kNoKeyCode = 65535;

} // namespace pulcro
