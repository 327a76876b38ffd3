/*
 * Maps raw kernel input events to the engine's typed events, keeping no state between calls. The
 * device kind picks the route: built-in pointers are read as buttons, motion and scrolling, and
 * other devices as keys. Whatever neither route recognises gives nullopt.
 */
#include "EvdevEventTranslator.h"

#include "platform/linux/keys/KeyKinds.h"

#include <linux/input-event-codes.h>

namespace pulcro {

namespace {

constexpr std::int32_t kRelease = 0;
constexpr std::int32_t kPress = 1;
constexpr std::int32_t kRepeat = 2;

// Buttons, not keys: mice, joysticks, gamepads, pens, touch state.
constexpr bool isButton(std::uint16_t code) {
    // Key codes lie between these ranges, so each upper bound is exclusive: KEY_OK and
    // KEY_ALS_TOGGLE are themselves keys.
    return (code >= BTN_MISC && code < KEY_OK) || (code >= BTN_DPAD_UP && code < KEY_ALS_TOGGLE) ||
           code >= BTN_TRIGGER_HAPPY;
}

constexpr bool isWheel(std::uint16_t code) {
    return code == REL_WHEEL || code == REL_HWHEEL || code == REL_WHEEL_HI_RES ||
           code == REL_HWHEEL_HI_RES;
}

} // namespace

std::optional<InputEvent> EvdevEventTranslator::translate(const guard::Event& event) {
    if (event.kind == guard::DeviceKind::BuiltInPointer)
        return pointerEvent(event.type, event.code, event.value);
    std::optional<InputEvent> key = keyboardEvent(event.type, event.code, event.value);
    // Set after translation, so an observed key is otherwise identical to a held one.
    if (key && event.kind == guard::DeviceKind::Observed)
        key->observed = true;
    return key;
}

std::optional<InputEvent>
EvdevEventTranslator::keyboardEvent(std::uint16_t type, std::uint16_t code, std::int32_t value) {
    if (type != EV_KEY || isButton(code))
        return std::nullopt;
    if (value != kRelease && value != kPress && value != kRepeat)
        return std::nullopt;
    // A modifier changes when it goes down and up, never while held.
    if (value == kRepeat && KeyKinds::of(code) == InputKind::modifier)
        return std::nullopt;
    // A repeat counts as down: value 2 gives true for both flags, 1 gives true and false, 0 gives
    // false for both.
    return KeyKinds::event(code, value != kRelease, value == kRepeat);
}

std::optional<InputEvent> EvdevEventTranslator::pointerEvent(std::uint16_t type, std::uint16_t code,
                                                             std::int32_t value) {
    switch (type) {
    case EV_KEY: {
        if (value != kRelease && value != kPress)
            return std::nullopt;
        const bool down = value == kPress;
        if (code == BTN_LEFT)
            return InputEvent::pointerButton(PointerButton::left, down);
        if (code == BTN_RIGHT)
            return InputEvent::pointerButton(PointerButton::right, down);
        // The side, extra, forward and back buttons fall in this range too.
        if (code >= BTN_MIDDLE && code <= BTN_TASK)
            return InputEvent::pointerButton(PointerButton::other, down);
        // Fingers or a tool landing on or leaving the pad: touching it is using it.
        if (code >= BTN_TOOL_PEN && code <= BTN_TOOL_QUADTAP)
            return InputEvent::motion();
        return std::nullopt;
    }
    case EV_REL:
        // Each axis is its own kernel event, so a diagonal move gives two motions. The distance in
        // value is not passed on.
        return isWheel(code) ? InputEvent::scroll() : InputEvent::motion();
    case EV_ABS:
        // Touch positions: libinput turns them into motion, taps and scrolling.
        return InputEvent::motion();
    default:
        return std::nullopt;
    }
}

} // namespace pulcro
