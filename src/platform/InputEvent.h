#pragma once

#include <cstdint>

namespace pulcro {

// Event types, in the numbering the engine uses everywhere (one bit each in an event mask).
namespace event_type {
inline constexpr std::uint32_t leftMouseDown = 1;
inline constexpr std::uint32_t leftMouseUp = 2;
inline constexpr std::uint32_t rightMouseDown = 3;
inline constexpr std::uint32_t rightMouseUp = 4;
inline constexpr std::uint32_t mouseMoved = 5;
inline constexpr std::uint32_t leftMouseDragged = 6;
inline constexpr std::uint32_t rightMouseDragged = 7;
inline constexpr std::uint32_t keyDown = 10;
inline constexpr std::uint32_t keyUp = 11;
inline constexpr std::uint32_t flagsChanged = 12;
inline constexpr std::uint32_t systemDefined = 14;
inline constexpr std::uint32_t scrollWheel = 22;
inline constexpr std::uint32_t otherMouseDown = 25;
inline constexpr std::uint32_t otherMouseUp = 26;
inline constexpr std::uint32_t otherMouseDragged = 27;
// The tap was switched off because the filter took too long, or by user input.
inline constexpr std::uint32_t tapDisabledByTimeout = 0xFFFFFFFEu;
inline constexpr std::uint32_t tapDisabledByUserInput = 0xFFFFFFFFu;
} // namespace event_type

// Masks of the two kinds of lock.
inline constexpr std::uint64_t kKeyboardEventMask = 0x5C00;
inline constexpr std::uint64_t kKeyboardAndPointerEventMask = 0x0E405CFE;

constexpr bool maskHasPointerTypes(std::uint64_t mask) {
    return (mask & 0x0E4000FEull) != 0;
}

// One intercepted event. Key down / flags changed carry keyCode; system-defined events carry
// data1 (auxiliary key events: key type << 16 | state << 8) and hasSystemEvent false when the
// platform could not describe the event.
struct InputEvent {
    std::uint32_t type = 0;
    std::int64_t keyCode = 0;
    std::int64_t data1 = 0;
    bool hasSystemEvent = true;
};

enum class FilterResult : std::uint8_t { pass, drop };

// The filter the tap calls for every masked event, on the main thread. Plain function pointer so
// the tap's hot path allocates nothing.
using InputFilterCallback = FilterResult (*)(const InputEvent& event, void* userData);

} // namespace pulcro
