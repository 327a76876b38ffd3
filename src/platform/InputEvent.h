#pragma once

#include <cstdint>
#include <initializer_list>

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
// The tap lost its hold on the input and asks to be enabled again: its watchdog released the
// grab because the main loop stalled, or the system took the input away.
inline constexpr std::uint32_t tapReleasedAfterStall = 0xFFFFFFFEu;
inline constexpr std::uint32_t tapReleasedBySystem = 0xFFFFFFFFu;
// The tap lost the input for good (the helper that held it ended) and cannot be enabled again:
// the input is free, so the lock is over.
inline constexpr std::uint32_t tapEnded = 0xFFFFFFFDu;
} // namespace event_type

// The event mask with one bit per event type.
constexpr std::uint64_t eventMaskOf(std::initializer_list<std::uint32_t> types) {
    std::uint64_t mask = 0;
    for (const std::uint32_t type : types)
        mask |= std::uint64_t{1} << type;
    return mask;
}

// The keyboard's events: keys, modifiers and media keys.
inline constexpr std::uint64_t kKeyboardEventMask = eventMaskOf(
    {event_type::keyDown, event_type::keyUp, event_type::flagsChanged, event_type::systemDefined});
// Every pointer event: buttons, motion, drags and the wheel.
inline constexpr std::uint64_t kPointerEventMask =
    eventMaskOf({event_type::leftMouseDown, event_type::leftMouseUp, event_type::rightMouseDown,
                 event_type::rightMouseUp, event_type::mouseMoved, event_type::leftMouseDragged,
                 event_type::rightMouseDragged, event_type::scrollWheel, event_type::otherMouseDown,
                 event_type::otherMouseUp, event_type::otherMouseDragged});
// The masks of the two kinds of lock.
inline constexpr std::uint64_t kKeyboardAndPointerEventMask =
    kKeyboardEventMask | kPointerEventMask;

// A pointer moving: a drag of the first held of left, right and another button, else a move.
constexpr std::uint32_t motionTypeOf(bool leftHeld, bool rightHeld, bool otherHeld) {
    return leftHeld    ? event_type::leftMouseDragged
           : rightHeld ? event_type::rightMouseDragged
           : otherHeld ? event_type::otherMouseDragged
                       : event_type::mouseMoved;
}

constexpr bool isPointerType(std::uint32_t type) {
    return type < 64 && ((kPointerEventMask >> type) & 1u) != 0;
}

constexpr bool maskHasPointerTypes(std::uint64_t mask) {
    return (mask & kPointerEventMask) != 0;
}

// A media key arrives as a systemDefined event whose data1 is key type << 16 | state << 8, the
// key type being MediaKeyTable's and the state pressed or released.
namespace media_key {
inline constexpr std::uint32_t pressed = 0x0A;
inline constexpr std::uint32_t released = 0x0B;

constexpr std::int64_t data(std::uint32_t keyType, bool down) {
    return (static_cast<std::int64_t>(keyType) << 16) |
           (static_cast<std::int64_t>(down ? pressed : released) << 8);
}
constexpr std::uint32_t keyTypeOf(std::int64_t data) {
    return static_cast<std::uint32_t>((data & 0xFFFFFFFF) >> 16);
}
constexpr std::uint32_t stateOf(std::int64_t data) {
    return static_cast<std::uint32_t>((data >> 8) & 0xFF);
}
} // namespace media_key

// One intercepted event. Key down / flags changed carry keyCode; system-defined events carry
// data1 (media_key::data) and hasSystemEvent false when the platform could not describe the
// event.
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
