#include "platform/linux/evdev/EvdevEventTranslator.h"
#include "platform/linux/keys/LinuxKeyTable.h"

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

#include <optional>

namespace pulcro {
namespace {

using guard::DeviceKind;
constexpr auto Kbd = DeviceKind::Keyboard;
constexpr auto Pad = DeviceKind::BuiltInPointer;
constexpr std::uint32_t kNone = 0;

constexpr std::int64_t aux(int type, int state, int repeat = 0) {
    return (type << 16) | (state << 8) | repeat;
}

struct Step {
    const char* name;
    DeviceKind kind;
    std::uint16_t type;
    std::uint16_t code;
    std::int32_t value;
    std::uint32_t expectType; // kNone: nothing for the filter
    std::int64_t expectKey = 0;
    std::int64_t expectData1 = 0;
};

void run(std::initializer_list<Step> steps) {
    EvdevEventTranslator t;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const std::optional<InputEvent> e = t.translate({1, s.kind, s.type, s.code, s.value});
        if (s.expectType == kNone) {
            EXPECT_FALSE(e.has_value());
            continue;
        }
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->type, s.expectType);
        EXPECT_EQ(e->keyCode, s.expectKey);
        EXPECT_EQ(e->data1, s.expectData1);
    }
}

TEST(EvdevEventTranslator, keyboardsGiveKeysFlagsAndMediaKeys) {
    using namespace event_type;
    run({
        {"a down", Kbd, EV_KEY, KEY_A, 1, keyDown, 0},
        {"a held: repeats are presses", Kbd, EV_KEY, KEY_A, 2, keyDown, 0},
        {"a up", Kbd, EV_KEY, KEY_A, 0, keyUp, 0},
        {"escape", Kbd, EV_KEY, KEY_ESC, 1, keyDown, 53},
        {"shift down", Kbd, EV_KEY, KEY_LEFTSHIFT, 1, flagsChanged, 56},
        {"shift held: no flags change", Kbd, EV_KEY, KEY_LEFTSHIFT, 2, kNone},
        {"shift up", Kbd, EV_KEY, KEY_LEFTSHIFT, 0, flagsChanged, 56},
        {"caps lock", Kbd, EV_KEY, KEY_CAPSLOCK, 1, flagsChanged, 57},
        {"fn from hid_apple", Kbd, EV_KEY, KEY_FN, 1, flagsChanged, 63},
        {"power button", Kbd, EV_KEY, KEY_POWER, 1, keyDown, kTouchIdKeyCode},
        {"F1", Kbd, EV_KEY, KEY_F1, 1, keyDown, 122},
        {"brightness down", Kbd, EV_KEY, KEY_BRIGHTNESSDOWN, 1, systemDefined, 0, aux(6, 0x0A)},
        {"brightness down held", Kbd, EV_KEY, KEY_BRIGHTNESSDOWN, 2, systemDefined, 0,
         aux(6, 0x0A, 1)},
        {"brightness down up", Kbd, EV_KEY, KEY_BRIGHTNESSDOWN, 0, systemDefined, 0, aux(6, 0x0B)},
        {"play", Kbd, EV_KEY, KEY_PLAYPAUSE, 1, systemDefined, 0, aux(16, 0x0A)},
        {"outside the layout", Kbd, EV_KEY, KEY_PAUSE, 1, keyDown,
         LinuxKeyTable::outsideLayout(KEY_PAUSE)},
        {"unknown value", Kbd, EV_KEY, KEY_A, 7, kNone},
        {"a mouse button on a keyboard", Kbd, EV_KEY, BTN_LEFT, 1, kNone},
        {"touch state on a keyboard", Kbd, EV_KEY, BTN_TOUCH, 1, kNone},
        {"motion on a keyboard", Kbd, EV_REL, REL_X, 3, kNone},
        {"LED", Kbd, EV_LED, LED_CAPSL, 1, kNone},
        {"scan code", Kbd, EV_MSC, MSC_SCAN, 30, kNone},
    });
}

TEST(EvdevEventTranslator, theBuiltInPadGivesClicksMotionDragsAndScrolls) {
    using namespace event_type;
    run({
        {"finger lands", Pad, EV_KEY, BTN_TOUCH, 1, mouseMoved},
        {"one finger", Pad, EV_KEY, BTN_TOOL_FINGER, 1, mouseMoved},
        {"touch moves", Pad, EV_ABS, ABS_MT_POSITION_X, 120, mouseMoved},
        {"left down", Pad, EV_KEY, BTN_LEFT, 1, leftMouseDown},
        {"dragging", Pad, EV_ABS, ABS_X, 130, leftMouseDragged},
        {"left held", Pad, EV_KEY, BTN_LEFT, 2, kNone},
        {"left up", Pad, EV_KEY, BTN_LEFT, 0, leftMouseUp},
        {"moving again", Pad, EV_ABS, ABS_X, 140, mouseMoved},
        {"right down", Pad, EV_KEY, BTN_RIGHT, 1, rightMouseDown},
        {"stick moves, right held", Pad, EV_REL, REL_X, 2, rightMouseDragged},
        {"right up", Pad, EV_KEY, BTN_RIGHT, 0, rightMouseUp},
        {"middle down", Pad, EV_KEY, BTN_MIDDLE, 1, otherMouseDown},
        {"stick moves, middle held", Pad, EV_REL, REL_Y, 2, otherMouseDragged},
        {"middle up", Pad, EV_KEY, BTN_MIDDLE, 0, otherMouseUp},
        {"wheel", Pad, EV_REL, REL_WHEEL, 1, scrollWheel},
        {"high-resolution wheel", Pad, EV_REL, REL_HWHEEL_HI_RES, 60, scrollWheel},
        {"finger leaves", Pad, EV_KEY, BTN_TOUCH, 0, mouseMoved},
        {"a key on a pad", Pad, EV_KEY, KEY_A, 1, kNone},
        {"scan code", Pad, EV_MSC, MSC_TIMESTAMP, 1, kNone},
    });
}

} // namespace
} // namespace pulcro
