/*
 * Turns X events, core and XInput alike, into InputEvents. translate reads core events directly
 * and sends generic ones through xinputDeviceEvent, which checks extension, type and length before
 * the cast; both paths meet in keyEvent and buttonEvent. No event affects the next: the only
 * member read here is xinputOpcode_, and while that is 0 no XInput event is recognised.
 */
#include "X11EventTranslator.h"

#include "platform/linux/keys/KeyKinds.h"

namespace pulcro {

namespace {

// The X server sets this bit on events that a client sent with SendEvent, as opposed to real
// input.
constexpr std::uint8_t kSyntheticBit = 0x80;

} // namespace

// X key code 38 gives 30, the kernel's KEY_A.
InputEvent X11EventTranslator::keyEvent(std::uint8_t xKeycode, bool press) {
    // X key codes start at 8; below that there are no keys.
    const std::uint16_t code = xKeycode >= kKernelOffset ? xKeycode - kKernelOffset : KEY_RESERVED;
    return KeyKinds::event(code, press);
}

// Buttons 4 to 7 are the wheel's directions. The middle button, 2, and those from 8 up count as
// other.
std::optional<InputEvent> X11EventTranslator::buttonEvent(std::uint32_t button, bool press) {
    switch (button) {
    case 0:
        return std::nullopt;
    case 1:
        return InputEvent::pointerButton(PointerButton::left, press);
    case 3:
        return InputEvent::pointerButton(PointerButton::right, press);
    case 4:
    case 5:
    case 6:
    case 7:
        // X reports each wheel step as a press and a release of a wheel button.
        return InputEvent::scroll();
    default:
        return InputEvent::pointerButton(PointerButton::other, press);
    }
}

// An X key code fits in 8 bits, so 255 - 8 = 247 is the last kernel code that can arrive and the
// set starts at 248. It is built on the first call and copied out after that.
KeyCodeSet X11EventTranslator::undeliverableKeys() {
    static const KeyCodeSet keys = [] {
        KeyCodeSet beyond;
        for (std::uint32_t code = 256 - kKernelOffset; code <= KEY_MAX; ++code)
            beyond.insert(static_cast<KeyCode>(code));
        return beyond;
    }();
    return keys;
}

std::optional<InputEvent> X11EventTranslator::translate(const xcb_generic_event_t* event) const {
    if (!event || (event->response_type & kSyntheticBit))
        return std::nullopt;
    switch (event->response_type) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
        const auto* k = reinterpret_cast<const xcb_key_press_event_t*>(event);
        return keyEvent(k->detail, event->response_type == XCB_KEY_PRESS);
    }
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE: {
        const auto* b = reinterpret_cast<const xcb_button_press_event_t*>(event);
        return buttonEvent(b->detail, event->response_type == XCB_BUTTON_PRESS);
    }
    case XCB_MOTION_NOTIFY:
        return InputEvent::motion();
    case XCB_GE_GENERIC:
        return translateXInput(event);
    default:
        return std::nullopt;
    }
}

// Gives the event as an XInput key, button or motion event, or null if it is not one. The result
// points into the caller's event and lives no longer than that.
const X11XIDeviceEvent*
X11EventTranslator::xinputDeviceEvent(const xcb_generic_event_t* event) const {
    if (!event || (event->response_type & kSyntheticBit) || event->response_type != XCB_GE_GENERIC)
        return nullptr;
    const auto* ge = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
    if (xinputOpcode_ == 0 || ge->extension != xinputOpcode_)
        return nullptr;
    if (ge->event_type < xinput::keyPress || ge->event_type > xinput::motion)
        return nullptr;
    // libxcb keeps the 32-byte head, its full_sequence, then the wire's extra data.
    const std::size_t size = 36 + std::size_t{ge->length} * 4;
    // length counts 4-byte units, so a length of 12 makes 36 + 48 = 84 bytes. An event smaller
    // than the struct would be read past its end after the cast.
    if (size < sizeof(X11XIDeviceEvent))
        return nullptr;
    return reinterpret_cast<const X11XIDeviceEvent*>(event);
}

std::optional<std::uint16_t>
X11EventTranslator::pointerSource(const xcb_generic_event_t* event) const {
    const X11XIDeviceEvent* d = xinputDeviceEvent(event);
    // XInput numbers the key types below the button and motion types, so this one comparison
    // leaves out the keys.
    if (!d || d->eventType < xinput::buttonPress)
        return std::nullopt;
    return d->sourceId;
}

// The synthetic bit is masked off, so a sent key event counts as a key here although translate
// drops it. event must not be null.
bool X11EventTranslator::isKey(const xcb_generic_event_t* event) {
    const std::uint8_t type = event->response_type & ~kSyntheticBit;
    if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE)
        return true;
    if (type != XCB_GE_GENERIC)
        return false;
    const auto t = reinterpret_cast<const xcb_ge_generic_event_t*>(event)->event_type;
    return t == xinput::keyPress || t == xinput::keyRelease;
}

// Looks at XInput buttons only; core button events give false. event must not be null.
bool X11EventTranslator::isButton(const xcb_generic_event_t* event) {
    if ((event->response_type & ~kSyntheticBit) != XCB_GE_GENERIC)
        return false;
    const auto t = reinterpret_cast<const xcb_ge_generic_event_t*>(event)->event_type;
    return t == xinput::buttonPress || t == xinput::buttonRelease;
}

std::optional<InputEvent>
X11EventTranslator::translateXInput(const xcb_generic_event_t* event) const {
    const X11XIDeviceEvent* d = xinputDeviceEvent(event);
    if (!d)
        return std::nullopt;
    const std::uint16_t type = d->eventType;

    switch (type) {
    case xinput::keyPress:
    case xinput::keyRelease:
        // detail is wider than a key code, and the cast below would cut it down: 294 would turn
        // into 38, a different key.
        if (d->detail > 255)
            return std::nullopt;
        return keyEvent(static_cast<std::uint8_t>(d->detail), type == xinput::keyPress);
    case xinput::buttonPress:
    case xinput::buttonRelease:
        return buttonEvent(d->detail, type == xinput::buttonPress);
    // xinputDeviceEvent lets through nothing beyond the key, button and motion types, so motion is
    // what remains.
    default:
        return InputEvent::motion();
    }
}

} // namespace pulcro
