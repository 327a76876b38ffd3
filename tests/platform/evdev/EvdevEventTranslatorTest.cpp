/*
 * Checks, row by row, how one raw evdev record from a given kind of device becomes an InputEvent
 * for the filter, or nothing at all. Each table goes through run(), which translates every record
 * by itself and compares the result with the expected event. The tables cover a keyboard, an
 * observed device and the built-in pad, because the same type and code can mean different things
 * depending on the device they come from.
 */
#include "platform/linux/evdev/EvdevEventTranslator.h"
#include "RecordingFilter.h"

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

#include <optional>

namespace pulcro {
namespace {

using guard::DeviceKind;
constexpr auto Kbd = DeviceKind::Keyboard;
constexpr auto Pad = DeviceKind::BuiltInPointer;

struct Step {
    const char* name;
    DeviceKind kind;
    std::uint16_t type;
    std::uint16_t code;
    std::int32_t value;
    std::optional<InputEvent> expected; // none: nothing for the filter
};

// No translator object is carried from one row to the next, so a row cannot depend on those before
// it, even where the names read like a sequence. The trace puts the row's name in a failure, and
// the remaining rows still run.
void run(std::initializer_list<Step> steps) {
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(EvdevEventTranslator::translate({1, s.kind, s.type, s.code, s.value}),
                  s.expected);
    }
}

// Default arguments are lost when a function is called through a pointer, so every argument has to
// be written out in the rows, such as the repeat flag of key().
constexpr auto key = InputEvent::key;
constexpr auto modifier = InputEvent::modifier;
constexpr auto media = InputEvent::mediaKey;
constexpr auto button = InputEvent::pointerButton;
constexpr std::nullopt_t none = std::nullopt;

TEST(EvdevEventTranslator, keyboardsGiveKeysModifiersAndMediaKeysWithTheirOwnCodes) {
    // In EV_KEY records 1 is a press, 0 a release and 2 a repeat. A plain key keeps all three
    // apart, a media key reports its repeat as another press, and a modifier gives the same event
    // for down and up, with nothing for a repeat. Any other value, like 7, gives nothing.
    run({
        {"a down", Kbd, EV_KEY, KEY_A, 1, key(KEY_A, true, false)},
        {"a held: repeats are presses", Kbd, EV_KEY, KEY_A, 2, key(KEY_A, true, true)},
        {"a up", Kbd, EV_KEY, KEY_A, 0, key(KEY_A, false, false)},
        {"escape", Kbd, EV_KEY, KEY_ESC, 1, key(KEY_ESC, true, false)},
        {"shift down", Kbd, EV_KEY, KEY_LEFTSHIFT, 1, modifier(KEY_LEFTSHIFT)},
        {"shift held: no modifier change", Kbd, EV_KEY, KEY_LEFTSHIFT, 2, none},
        {"shift up", Kbd, EV_KEY, KEY_LEFTSHIFT, 0, modifier(KEY_LEFTSHIFT)},
        {"caps lock", Kbd, EV_KEY, KEY_CAPSLOCK, 1, modifier(KEY_CAPSLOCK)},
        {"fn from hid_apple", Kbd, EV_KEY, KEY_FN, 1, modifier(KEY_FN)},
        {"power button", Kbd, EV_KEY, KEY_POWER, 1, key(KEY_POWER, true, false)},
        {"F1", Kbd, EV_KEY, KEY_F1, 1, key(KEY_F1, true, false)},
        {"brightness down", Kbd, EV_KEY, KEY_BRIGHTNESSDOWN, 1, media(KEY_BRIGHTNESSDOWN, true)},
        {"brightness down held", Kbd, EV_KEY, KEY_BRIGHTNESSDOWN, 2,
         media(KEY_BRIGHTNESSDOWN, true)},
        {"brightness down up", Kbd, EV_KEY, KEY_BRIGHTNESSDOWN, 0,
         media(KEY_BRIGHTNESSDOWN, false)},
        {"play", Kbd, EV_KEY, KEY_PLAYPAUSE, 1, media(KEY_PLAYPAUSE, true)},
        {"outside the layout", Kbd, EV_KEY, KEY_PAUSE, 1, key(KEY_PAUSE, true, false)},
        {"unknown value", Kbd, EV_KEY, KEY_A, 7, none},
        {"a mouse button on a keyboard", Kbd, EV_KEY, BTN_LEFT, 1, none},
        {"touch state on a keyboard", Kbd, EV_KEY, BTN_TOUCH, 1, none},
        {"motion on a keyboard", Kbd, EV_REL, REL_X, 3, none},
        {"LED", Kbd, EV_LED, LED_CAPSL, 1, none},
        {"scan code", Kbd, EV_MSC, MSC_SCAN, 30, none},
    });
}

// The power and sleep keys of a device the guard reads without holding it (the lid's): the
// same keys, marked as seen beside the system.
TEST(EvdevEventTranslator, keysOfAnObservedDeviceAreMarkedObserved) {
    constexpr auto Seen = DeviceKind::Observed;
    // Takes the event by value and marks the copy, so the expected event differs from a held
    // device's in this flag alone.
    auto observed = [](InputEvent e) {
        e.observed = true;
        return e;
    };
    // The last row sends the same power key from a held keyboard and expects no mark: the mark
    // follows the device kind, not the key.
    run({
        {"power button", Seen, EV_KEY, KEY_POWER, 1, observed(key(KEY_POWER, true, false))},
        {"sleep key", Seen, EV_KEY, KEY_SLEEP, 1, observed(key(KEY_SLEEP, true, false))},
        {"the lid", Seen, EV_SW, SW_LID, 1, none},
        {"a held power button", Kbd, EV_KEY, KEY_POWER, 1, key(KEY_POWER, true, false)},
    });
}

TEST(EvdevEventTranslator, theBuiltInPadGivesButtonsMotionAndScrolls) {
    // One event serves for every kind of movement: touch contact, finger count, absolute position
    // and relative motion. It carries no coordinates, so positions 120 and 130 expect the same
    // result.
    const InputEvent motion = InputEvent::motion();
    // Buttons other than left and right arrive as other, and a repeated button gives nothing. Both
    // wheel codes become the same scroll, whatever their amount (1 or 60). A letter key from a pad
    // is dropped, just as a mouse button from a keyboard is.
    run({
        {"finger lands", Pad, EV_KEY, BTN_TOUCH, 1, motion},
        {"one finger", Pad, EV_KEY, BTN_TOOL_FINGER, 1, motion},
        {"touch moves", Pad, EV_ABS, ABS_MT_POSITION_X, 120, motion},
        {"left down", Pad, EV_KEY, BTN_LEFT, 1, button(PointerButton::left, true)},
        {"dragging", Pad, EV_ABS, ABS_X, 130, motion},
        {"left held", Pad, EV_KEY, BTN_LEFT, 2, none},
        {"left up", Pad, EV_KEY, BTN_LEFT, 0, button(PointerButton::left, false)},
        {"right down", Pad, EV_KEY, BTN_RIGHT, 1, button(PointerButton::right, true)},
        {"stick moves", Pad, EV_REL, REL_X, 2, motion},
        {"right up", Pad, EV_KEY, BTN_RIGHT, 0, button(PointerButton::right, false)},
        {"middle down", Pad, EV_KEY, BTN_MIDDLE, 1, button(PointerButton::other, true)},
        {"middle up", Pad, EV_KEY, BTN_MIDDLE, 0, button(PointerButton::other, false)},
        {"wheel", Pad, EV_REL, REL_WHEEL, 1, InputEvent::scroll()},
        {"high-resolution wheel", Pad, EV_REL, REL_HWHEEL_HI_RES, 60, InputEvent::scroll()},
        {"finger leaves", Pad, EV_KEY, BTN_TOUCH, 0, motion},
        {"a key on a pad", Pad, EV_KEY, KEY_A, 1, none},
        {"scan code", Pad, EV_MSC, MSC_TIMESTAMP, 1, none},
    });
}

} // namespace
} // namespace pulcro
