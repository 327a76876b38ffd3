#pragma once

#include <cstdint>

namespace pulcro {

// A macOS virtual key code: the identity of a physical key everywhere in Pulcro.
using KeyCode = std::uint16_t;

// The Touch ID key; on Linux the power button is pressed in its place.
inline constexpr KeyCode kTouchIdKeyCode = 253;
// Marks a key item without a key code; skipped by every derived set.
inline constexpr KeyCode kNoKeyCode = 65535;
inline constexpr KeyCode kEscapeKeyCode = 53;

} // namespace pulcro
