/*
 * Feeds hand-built X events to X11EventTranslator and compares the input events that come out.
 * Small builders fill core protocol events and XInput 2 events, and the table-driven tests send
 * the same key or button by both routes, expecting equal results. The remaining tests cover what
 * must give no event and which keys X cannot deliver at all. No X server is needed, as the events
 * exist only in memory.
 */
#include "platform/linux/x11/X11EventTranslator.h"
#include "RecordingFilter.h"
#include "model/ANSIKeyboardLayout.h"

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

#include <cstring>
#include <vector>

namespace pulcro {
namespace {

// KEY_A is 30 in the kernel's numbering, so it becomes X key code 38.
constexpr std::uint8_t xkey(int evdev) {
    return static_cast<std::uint8_t>(evdev + 8);
}
// The extension opcode the translators here are built with and xiEvent writes by default; an event
// carrying a different opcode has to be refused.
constexpr std::uint8_t kXInput = 131;

// The assertion on has_value() returns from this helper before an empty optional could be
// dereferenced, but the calling test carries on with its next row.
void expectEvent(const std::optional<InputEvent>& got, const InputEvent& want) {
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, want);
}

// The core event is copied into the generic type rather than cast, so the caller owns a complete
// object. The 32 protocol bytes fit, because xcb_generic_event_t also has a trailing
// full_sequence.
xcb_generic_event_t keyEvent(std::uint8_t type, std::uint8_t keycode) {
    xcb_key_press_event_t e{};
    e.response_type = type;
    e.detail = keycode;
    xcb_generic_event_t g{};
    std::memcpy(&g, &e, sizeof e);
    return g;
}

xcb_generic_event_t buttonEvent(std::uint8_t type, std::uint8_t button) {
    xcb_button_press_event_t e{};
    e.response_type = type;
    e.detail = button;
    xcb_generic_event_t g{};
    std::memcpy(&g, &e, sizeof e);
    return g;
}

xcb_generic_event_t motionEvent(std::uint16_t state) {
    xcb_motion_notify_event_t e{};
    e.response_type = XCB_MOTION_NOTIFY;
    e.state = state;
    xcb_generic_event_t g{};
    std::memcpy(&g, &e, sizeof e);
    return g;
}

// An XInput 2 device event as libxcb hands it over, with one 4-byte unit of button mask.
std::vector<std::uint8_t> xiEvent(std::uint16_t type, std::uint32_t detail,
                                  std::uint32_t buttonMask = 0, std::uint8_t opcode = kXInput) {
    std::vector<std::uint8_t> bytes(sizeof(X11XIDeviceEvent) + 4);
    X11XIDeviceEvent e{};
    e.responseType = XCB_GE_GENERIC;
    e.extension = opcode;
    // The length field counts 4-byte units beyond the first 36 bytes: the 32 of a basic X event
    // plus the 4-byte full_sequence that libxcb inserts after them. The button mask at the end is
    // therefore included in it.
    e.length = static_cast<std::uint32_t>((bytes.size() - 36) / 4);
    e.eventType = type;
    e.detail = detail;
    // Announces one 4-byte mask word, which the second copy below places directly after the
    // struct.
    e.buttonsLen = 1;
    std::memcpy(bytes.data(), &e, sizeof e);
    std::memcpy(bytes.data() + sizeof e, &buttonMask, 4);
    return bytes;
}

// The result points into the vector and is valid only as long as that lives. A temporary passed
// within a single call expression is fine, since it survives until the full expression ends.
const xcb_generic_event_t* asEvent(const std::vector<std::uint8_t>& bytes) {
    return reinterpret_cast<const xcb_generic_event_t*>(bytes.data());
}

// X key codes are the kernel's plus 8; the code passes on as the kernel's.
TEST(X11EventTranslator, keysBecomeKeysModifierChangesOrMediaKeysWithTheKernelCode) {
    struct Row {
        const char* what;
        int evdev;
        InputEvent press, release;
    };
    const auto key = InputEvent::key;
    const auto modifier = InputEvent::modifier;
    const auto media = InputEvent::mediaKey;
    // A modifier row expects the same event for press and release, so the event alone does not
    // tell the two apart. Media keys and ordinary keys do carry the pressed state. The keypad
    // digit shows that a key the layout lacks is still passed on instead of being dropped.
    const Row rows[] = {
        {"letter", KEY_A, key(KEY_A, true, false), key(KEY_A, false, false)},
        {"escape", KEY_ESC, key(KEY_ESC, true, false), key(KEY_ESC, false, false)},
        {"digit", KEY_9, key(KEY_9, true, false), key(KEY_9, false, false)},
        {"punctuation", KEY_COMMA, key(KEY_COMMA, true, false), key(KEY_COMMA, false, false)},
        {"arrow", KEY_DOWN, key(KEY_DOWN, true, false), key(KEY_DOWN, false, false)},
        {"shift", KEY_RIGHTSHIFT, modifier(KEY_RIGHTSHIFT), modifier(KEY_RIGHTSHIFT)},
        {"option", KEY_LEFTALT, modifier(KEY_LEFTALT), modifier(KEY_LEFTALT)},
        {"caps lock", KEY_CAPSLOCK, modifier(KEY_CAPSLOCK), modifier(KEY_CAPSLOCK)},
        {"play", KEY_PLAYPAUSE, media(KEY_PLAYPAUSE, true), media(KEY_PLAYPAUSE, false)},
        {"volume up", KEY_VOLUMEUP, media(KEY_VOLUMEUP, true), media(KEY_VOLUMEUP, false)},
        {"brightness down", KEY_BRIGHTNESSDOWN, media(KEY_BRIGHTNESSDOWN, true),
         media(KEY_BRIGHTNESSDOWN, false)},
        {"power button (XF86PowerOff)", KEY_POWER, key(kTouchIdKeyCode, true, false),
         key(kTouchIdKeyCode, false, false)},
        {"outside the layout", KEY_KP1, key(KEY_KP1, true, false), key(KEY_KP1, false, false)},
    };
    const X11EventTranslator t(kXInput);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const auto press = keyEvent(XCB_KEY_PRESS, xkey(r.evdev));
        const auto release = keyEvent(XCB_KEY_RELEASE, xkey(r.evdev));
        expectEvent(t.translate(&press), r.press);
        expectEvent(t.translate(&release), r.release);
        // The same keys through XInput 2, as Qt's own windows receive them.
        const auto xiPress = xiEvent(xinput::keyPress, xkey(r.evdev));
        const auto xiRelease = xiEvent(xinput::keyRelease, xkey(r.evdev));
        expectEvent(t.translate(asEvent(xiPress)), r.press);
        expectEvent(t.translate(asEvent(xiRelease)), r.release);
    }
    // Below 8 there are no X keys; 8 is the one xdotool borrows for keysyms missing from the
    // keymap. Neither is a key of the layout.
    const KeyCodeSet layout = ANSIKeyboardLayout().allKeyCodes();
    for (std::uint8_t x : {0, 7, 8}) {
        const auto e = X11EventTranslator::keyEvent(x, true);
        EXPECT_EQ(e.kind, InputKind::key) << int(x);
        EXPECT_FALSE(layout.contains(e.code)) << int(x);
    }
}

// X carries no key code above 255: of the layout's keys only fn (KEY_FN, 464) is beyond it.
TEST(X11EventTranslator, onlyFnIsBeyondWhatXCarries) {
    const KeyCodeSet layout = ANSIKeyboardLayout().allKeyCodes();
    // The set is intersected with the layout because it also holds codes that no layout key uses,
    // such as the 248 checked below.
    EXPECT_EQ(X11EventTranslator::undeliverableKeys() & layout, (KeyCodeSet{kFnKeyCode}));
    // Kernel code 247 is the last one X can carry, as 247 + 8 = 255; 248 would need key code 256,
    // which does not fit in the byte.
    EXPECT_FALSE(X11EventTranslator::undeliverableKeys().contains(255 - 8));
    EXPECT_TRUE(X11EventTranslator::undeliverableKeys().contains(256 - 8));
}

TEST(X11EventTranslator, buttonsWheelsAndMotionBecomePointerEvents) {
    using B = PointerButton;
    struct Row {
        std::uint8_t button;
        InputEvent press, release;
    };
    const auto button = InputEvent::pointerButton;
    const InputEvent scroll = InputEvent::scroll();
    // X reports a wheel step as a press and a release of buttons 4 to 7, and both halves are
    // expected to become a scroll event. The middle button and the extra buttons 8 and 9 all fall
    // together as "other".
    const Row rows[] = {
        {1, button(B::left, true), button(B::left, false)},
        {3, button(B::right, true), button(B::right, false)},
        {2, button(B::other, true), button(B::other, false)},
        {8, button(B::other, true), button(B::other, false)},
        {9, button(B::other, true), button(B::other, false)},
        {4, scroll, scroll},
        {5, scroll, scroll},
        {6, scroll, scroll},
        {7, scroll, scroll},
    };
    const X11EventTranslator t(kXInput);
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.button));
        const auto press = buttonEvent(XCB_BUTTON_PRESS, r.button);
        const auto release = buttonEvent(XCB_BUTTON_RELEASE, r.button);
        expectEvent(t.translate(&press), r.press);
        expectEvent(t.translate(&release), r.release);
        expectEvent(t.translate(asEvent(xiEvent(xinput::buttonPress, r.button))), r.press);
        expectEvent(t.translate(asEvent(xiEvent(xinput::buttonRelease, r.button))), r.release);
    }
    // Motion has to come out the same with or without held buttons or modifiers, so a drag is not
    // a separate kind of event. For XInput the same number is passed as the button mask.
    const std::uint16_t states[] = {0, XCB_BUTTON_MASK_1, XCB_BUTTON_MASK_3, XCB_MOD_MASK_SHIFT};
    for (std::uint16_t state : states) {
        SCOPED_TRACE(state);
        const auto core = motionEvent(state);
        expectEvent(t.translate(&core), InputEvent::motion());
        expectEvent(t.translate(asEvent(xiEvent(xinput::motion, 0, state))), InputEvent::motion());
    }
}

// Each case must give an empty optional. In the last one the event's extension field and the
// translator's opcode are both 0, so comparing them for equality is not enough: opcode 0 has to
// mean that XInput is absent.
TEST(X11EventTranslator, whatIsNoInputFromTheUserIsNotTranslated) {
    const X11EventTranslator t(kXInput);
    // Sent with SendEvent by another program.
    const auto synthetic = keyEvent(XCB_KEY_PRESS | 0x80, xkey(KEY_A));
    EXPECT_FALSE(t.translate(&synthetic));
    // SendEvent sets the top bit of the response type, so a button press, type 4, arrives as 0x84
    // and must not be taken for a real click.
    const auto syntheticClick = buttonEvent(XCB_BUTTON_PRESS | 0x80, 1);
    EXPECT_FALSE(t.translate(&syntheticClick));
    // Other kinds of events.
    xcb_generic_event_t expose{};
    expose.response_type = XCB_EXPOSE;
    EXPECT_FALSE(t.translate(&expose));
    xcb_generic_event_t focus{};
    focus.response_type = XCB_FOCUS_OUT;
    EXPECT_FALSE(t.translate(&focus));
    // Null is what xcb_poll_for_event returns when no event is waiting.
    EXPECT_FALSE(t.translate(nullptr));
    // Extension events of another extension, XInput events that are no device input, truncated.
    EXPECT_FALSE(t.translate(asEvent(xiEvent(xinput::keyPress, xkey(KEY_A), 0, kXInput + 1))));
    EXPECT_FALSE(t.translate(asEvent(xiEvent(7 /* enter */, 0))));
    EXPECT_FALSE(t.translate(asEvent(xiEvent(1 /* device changed */, 0))));
    // The buffer keeps its full size and only the length field is cleared, so the event must be
    // refused because of what it claims to contain, while the mask bytes are still there.
    auto truncated = xiEvent(xinput::motion, 0, 1u << 1);
    reinterpret_cast<X11XIDeviceEvent*>(truncated.data())->length = 0;
    EXPECT_FALSE(t.translate(asEvent(truncated)));
    // Without XInput on the connection no generic event is input.
    EXPECT_FALSE(X11EventTranslator(0).translate(asEvent(xiEvent(xinput::keyPress, 38, 0, 0))));
}

} // namespace
} // namespace pulcro
