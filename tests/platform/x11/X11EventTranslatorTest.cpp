#include "platform/linux/x11/X11EventTranslator.h"

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

#include <cstring>
#include <vector>

namespace pulcro {
namespace {

constexpr std::uint8_t xkey(int evdev) {
    return static_cast<std::uint8_t>(evdev + 8);
}
constexpr std::uint8_t kXInput = 131;

struct Expected {
    std::uint32_t type;
    std::int64_t keyCode = 0;
    std::int64_t data1 = 0;
};

void expectEvent(const std::optional<InputEvent>& got, const Expected& want) {
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->type, want.type);
    EXPECT_EQ(got->keyCode, want.keyCode);
    EXPECT_EQ(got->data1, want.data1);
}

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
    e.length = static_cast<std::uint32_t>((bytes.size() - 36) / 4);
    e.eventType = type;
    e.detail = detail;
    e.buttonsLen = 1;
    std::memcpy(bytes.data(), &e, sizeof e);
    std::memcpy(bytes.data() + sizeof e, &buttonMask, 4);
    return bytes;
}

const xcb_generic_event_t* asEvent(const std::vector<std::uint8_t>& bytes) {
    return reinterpret_cast<const xcb_generic_event_t*>(bytes.data());
}

TEST(X11EventTranslator, keysBecomeKeyDownUpFlagsChangedOrSystemDefined) {
    struct Row {
        const char* what;
        int evdev;
        Expected press, release;
    };
    const std::int64_t play = 16 << 16;
    const Row rows[] = {
        {"letter", KEY_A, {10, 0}, {11, 0}},
        {"digit", KEY_9, {10, 25}, {11, 25}},
        {"punctuation", KEY_COMMA, {10, 43}, {11, 43}},
        {"arrow", KEY_DOWN, {10, 125}, {11, 125}},
        {"shift", KEY_RIGHTSHIFT, {12, 60}, {12, 60}},
        {"option", KEY_LEFTALT, {12, 58}, {12, 58}},
        {"caps lock", KEY_CAPSLOCK, {12, 57}, {12, 57}},
        {"media", KEY_PLAYPAUSE, {14, 0, play | 0x0A00}, {14, 0, play | 0x0B00}},
        {"volume up", KEY_VOLUMEUP, {14, 0, 0x0A00}, {14, 0, 0x0B00}},
        {"outside the layout", KEY_KP1, {10, 83}, {11, 83}},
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
}

TEST(X11EventTranslator, buttonsAndMotionBecomePointerTypes) {
    struct Row {
        std::uint8_t button;
        std::uint32_t press, release;
    };
    const Row rows[] = {{1, 1, 2},   {3, 3, 4},   {2, 25, 26}, {8, 25, 26}, {9, 25, 26},
                        {4, 22, 22}, {5, 22, 22}, {6, 22, 22}, {7, 22, 22}};
    const X11EventTranslator t(kXInput);
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.button));
        const auto press = buttonEvent(XCB_BUTTON_PRESS, r.button);
        const auto release = buttonEvent(XCB_BUTTON_RELEASE, r.button);
        expectEvent(t.translate(&press), {r.press});
        expectEvent(t.translate(&release), {r.release});
        expectEvent(t.translate(asEvent(xiEvent(xinput::buttonPress, r.button))), {r.press});
        expectEvent(t.translate(asEvent(xiEvent(xinput::buttonRelease, r.button))), {r.release});
    }

    struct Motion {
        std::uint16_t coreState;
        std::uint32_t type;
    };
    const Motion motions[] = {
        {0, 5},
        {XCB_BUTTON_MASK_1, 6},
        {XCB_BUTTON_MASK_3, 7},
        {XCB_BUTTON_MASK_2, 27},
        {XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_3, 6},
        {XCB_MOD_MASK_SHIFT, 5}, // a modifier is no button
    };
    for (const Motion& m : motions) {
        SCOPED_TRACE(m.coreState);
        const auto core = motionEvent(m.coreState);
        expectEvent(t.translate(&core), {m.type});
    }
    expectEvent(t.translate(asEvent(xiEvent(xinput::motion, 0, 0))), {5});
    expectEvent(t.translate(asEvent(xiEvent(xinput::motion, 0, 1u << 1))), {6});
    expectEvent(t.translate(asEvent(xiEvent(xinput::motion, 0, 1u << 3))), {7});
    expectEvent(t.translate(asEvent(xiEvent(xinput::motion, 0, 1u << 2))), {27});
    expectEvent(t.translate(asEvent(xiEvent(xinput::motion, 0, 1u << 9))), {27});
}

TEST(X11EventTranslator, whatIsNoInputFromTheUserIsNotTranslated) {
    const X11EventTranslator t(kXInput);
    // Sent with SendEvent by another program.
    const auto synthetic = keyEvent(XCB_KEY_PRESS | 0x80, xkey(KEY_A));
    EXPECT_FALSE(t.translate(&synthetic));
    const auto syntheticClick = buttonEvent(XCB_BUTTON_PRESS | 0x80, 1);
    EXPECT_FALSE(t.translate(&syntheticClick));
    // Other kinds of events.
    xcb_generic_event_t expose{};
    expose.response_type = XCB_EXPOSE;
    EXPECT_FALSE(t.translate(&expose));
    xcb_generic_event_t focus{};
    focus.response_type = XCB_FOCUS_OUT;
    EXPECT_FALSE(t.translate(&focus));
    EXPECT_FALSE(t.translate(nullptr));
    // Extension events of another extension, XInput events that are no device input, truncated.
    EXPECT_FALSE(t.translate(asEvent(xiEvent(xinput::keyPress, xkey(KEY_A), 0, kXInput + 1))));
    EXPECT_FALSE(t.translate(asEvent(xiEvent(7 /* enter */, 0))));
    EXPECT_FALSE(t.translate(asEvent(xiEvent(1 /* device changed */, 0))));
    auto truncated = xiEvent(xinput::motion, 0, 1u << 1);
    reinterpret_cast<X11XIDeviceEvent*>(truncated.data())->buttonsLen = 4;
    EXPECT_FALSE(t.translate(asEvent(truncated)));
    // Without XInput on the connection no generic event is input.
    EXPECT_FALSE(X11EventTranslator(0).translate(asEvent(xiEvent(xinput::keyPress, 38, 0, 0))));
}

} // namespace
} // namespace pulcro
