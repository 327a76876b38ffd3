#include "EvdevEventTranslator.h"

#include "platform/linux/keys/LinuxKeyTable.h"

#include <linux/input-event-codes.h>

namespace pulcro {

namespace {

constexpr std::int32_t kRelease = 0;
constexpr std::int32_t kPress = 1;
constexpr std::int32_t kRepeat = 2;
// Bit 0 of an auxiliary key event's data1 marks a repeat, as the system that defined them does.
constexpr std::int64_t kAuxRepeat = 0x01;

// Buttons, not keys: mice, joysticks, gamepads, pens, touch state.
constexpr bool isButton(std::uint16_t code) {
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
    return keyboardEvent(event.type, event.code, event.value);
}

std::optional<InputEvent> EvdevEventTranslator::keyboardEvent(std::uint16_t type,
                                                              std::uint16_t code,
                                                              std::int32_t value) const {
    if (type != EV_KEY || isButton(code))
        return std::nullopt;
    if (value != kRelease && value != kPress && value != kRepeat)
        return std::nullopt;
    const LinuxKey key = LinuxKeyTable::lookup(code);
    InputEvent e;
    switch (key.kind) {
    case LinuxKey::Kind::key:
        e.type = value == kRelease ? event_type::keyUp : event_type::keyDown;
        e.keyCode = key.code;
        return e;
    case LinuxKey::Kind::modifier:
        // A modifier changes the flags when it goes down and up, never while held.
        if (value == kRepeat)
            return std::nullopt;
        e.type = event_type::flagsChanged;
        e.keyCode = key.code;
        return e;
    case LinuxKey::Kind::media:
        e.type = event_type::systemDefined;
        e.data1 = media_key::data(key.mediaKeyType, value != kRelease) |
                  (value == kRepeat ? kAuxRepeat : 0);
        return e;
    }
    return std::nullopt;
}

std::optional<InputEvent> EvdevEventTranslator::pointerEvent(std::uint16_t type, std::uint16_t code,
                                                             std::int32_t value) {
    switch (type) {
    case EV_KEY: {
        if (value != kRelease && value != kPress)
            return std::nullopt;
        const bool down = value == kPress;
        InputEvent e;
        if (code == BTN_LEFT) {
            leftHeld_ = down;
            e.type = down ? event_type::leftMouseDown : event_type::leftMouseUp;
        } else if (code == BTN_RIGHT) {
            rightHeld_ = down;
            e.type = down ? event_type::rightMouseDown : event_type::rightMouseUp;
        } else if (code >= BTN_MIDDLE && code <= BTN_TASK) {
            otherHeld_ = down;
            e.type = down ? event_type::otherMouseDown : event_type::otherMouseUp;
        } else if (code >= BTN_TOOL_PEN && code <= BTN_TOOL_QUADTAP) {
            // Fingers or a tool landing on or leaving the pad: touching it is using it.
            return motion();
        } else {
            return std::nullopt;
        }
        return e;
    }
    case EV_REL: {
        if (isWheel(code)) {
            InputEvent e;
            e.type = event_type::scrollWheel;
            return e;
        }
        return motion();
    }
    case EV_ABS:
        // Touch positions: libinput turns them into motion, taps and scrolling.
        return motion();
    default:
        return std::nullopt;
    }
}

InputEvent EvdevEventTranslator::motion() const {
    InputEvent e;
    e.type = motionTypeOf(leftHeld_, rightHeld_, otherHeld_);
    return e;
}

} // namespace pulcro
