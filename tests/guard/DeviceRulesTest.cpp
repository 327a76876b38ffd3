/*
 * Checks how the guard sorts input devices into ones it holds, ones it only observes and ones it
 * leaves alone. One table starts from udev properties and classifies each device with and without
 * pointer blocking. A second starts from raw capability bits, which are first turned into the same
 * kind of properties and then go through the same classification. The last two tests cover the
 * power and sleep keys: finding them in a sysfs bitmap, and choosing which events of an observed
 * device are reported. The property maps come from helpers shared with the fake device layer.
 */
#include "guard/DeviceRules.h"
#include "FakeDeviceLayer.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace pulcro::guard;
using namespace pulcro::guard::testing;

namespace {

struct RuleCase {
    // Also becomes the test's name suffix, so it must be unique within the table and made of
    // letters and digits.
    const char* name;
    std::map<std::string, std::string> properties;
    std::uint16_t bus;
    bool resendDevice;
    // An empty optional means the device is left alone. Comparing this field with the next shows
    // whether a device is held only because pointers are blocked.
    std::optional<DeviceKind> withPointerBlocking;
    std::optional<DeviceKind> withoutPointerBlocking;
    bool powerKeys = false; // its key capabilities include KEY_POWER or KEY_SLEEP
};

// GoogleTest calls this to show a parameter in its output; without it a failure would print the
// struct as raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

class DeviceRulesTable : public ::testing::TestWithParam<RuleCase> {};

TEST_P(DeviceRulesTable, holdsOnlyWhatTheLockMustKeep) {
    const RuleCase& c = GetParam();
    DeviceCandidate d{"/sys/x", c.properties, c.bus, 1, 2, c.resendDevice};
    d.powerKeys = c.powerKeys;
    // The same candidate is classified twice with only the flag changed. Keyboards must come out
    // the same both times, while a built-in pointer is held only in the first.
    EXPECT_EQ(DeviceRules::classify(d, true), c.withPointerBlocking);
    EXPECT_EQ(DeviceRules::classify(d, false), c.withoutPointerBlocking);
}

// Takes the map by value, so the caller's copy stays as it was, and replaces the key if it is
// already there.
auto with(std::map<std::string, std::string> p, const char* key, const char* value = "1") {
    p.insert_or_assign(std::string(key), std::string(value));
    return p;
}

constexpr auto kKeyboard = DeviceKind::Keyboard;
constexpr auto kPad = DeviceKind::BuiltInPointer;
constexpr auto kObserved = DeviceKind::Observed;

// Neighbouring rows differ in one input to show which one decides. Adding the switch tag to the
// power button's properties turns Keyboard into no kind at all, and adding power keys to that
// turns it into Observed. For touchpads the integration tag outranks the bus: an external one on
// BUS_I8042 is left alone, while an untagged one is held on BUS_I8042 and left alone on BUS_USB.
// The resend device is left alone even with keyboard properties, since holding it would swallow
// the guard's own clicks.
INSTANTIATE_TEST_SUITE_P(
    Devices, DeviceRulesTable,
    ::testing::Values(
        RuleCase{"keyboard", keyboardProperties(), BUS_USB, false, kKeyboard, kKeyboard},
        RuleCase{"powerButton", powerButtonProperties(), BUS_HOST, false, kKeyboard, kKeyboard},
        RuleCase{"mediaKeys", powerButtonProperties(), BUS_USB, false, kKeyboard, kKeyboard},
        RuleCase{"lidSwitch", switchProperties(), BUS_HOST, false, std::nullopt, std::nullopt},
        RuleCase{"keysAndSwitches", with(powerButtonProperties(), "ID_INPUT_SWITCH"), BUS_HOST,
                 false, std::nullopt, std::nullopt},
        // "Apple SMC power/lid events" and the like: the lid must stay logind's.
        RuleCase{"lidWithThePowerButton", with(powerButtonProperties(), "ID_INPUT_SWITCH"),
                 BUS_HOST, false, kObserved, kObserved, true},
        RuleCase{"lidWithPowerKeysButNoKeyTag", switchProperties(), BUS_HOST, false, kObserved,
                 kObserved, true},
        RuleCase{"powerButtonAloneStaysHeld", powerButtonProperties(), BUS_HOST, false, kKeyboard,
                 kKeyboard, true},
        RuleCase{"internalTouchpad", touchpadProperties("internal"), BUS_USB, false, kPad,
                 std::nullopt},
        RuleCase{"externalTouchpad", touchpadProperties("external"), BUS_I8042, false, std::nullopt,
                 std::nullopt},
        RuleCase{"untaggedI8042Touchpad", touchpadProperties(nullptr), BUS_I8042, false, kPad,
                 std::nullopt},
        RuleCase{"untaggedUsbTouchpad", touchpadProperties(nullptr), BUS_USB, false, std::nullopt,
                 std::nullopt},
        RuleCase{"pointingStick", with(mouseProperties(), "ID_INPUT_POINTINGSTICK"), BUS_I8042,
                 false, kPad, std::nullopt},
        RuleCase{"usbMouse", mouseProperties(), BUS_USB, false, std::nullopt, std::nullopt},
        RuleCase{"i8042Mouse", mouseProperties(), BUS_I8042, false, std::nullopt, std::nullopt},
        RuleCase{"mouseWithKeys", with(mouseProperties(), "ID_INPUT_KEY"), BUS_USB, false,
                 std::nullopt, std::nullopt},
        RuleCase{"ownResendDevice", mouseProperties(), BUS_VIRTUAL, true, std::nullopt,
                 std::nullopt},
        RuleCase{"ownResendDeviceEvenIfKeyboardLike", keyboardProperties(), BUS_VIRTUAL, true,
                 std::nullopt, std::nullopt},
        RuleCase{"notAnInputDevice",
                 {{"ID_INPUT_KEY", "1"}},
                 BUS_USB,
                 false,
                 std::nullopt,
                 std::nullopt},
        RuleCase{"accelerometer",
                 {{"ID_INPUT", "1"}, {"ID_INPUT_ACCELEROMETER", "1"}},
                 BUS_I2C,
                 false,
                 std::nullopt,
                 std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A node the guard takes before udev has described it is read from its capabilities the way
// udev's input_id reads them.
struct CapabilityCase {
    const char* name;
    // Lists of set codes, expanded to full bitmaps by bits().
    std::vector<unsigned> ev, key, rel, abs, prop;
    std::optional<DeviceKind> asBlockedPointer; // classified with pointer blocking
    // Narrower than the Keyboard kind: a power button or a set of media keys is classified as
    // Keyboard, yet isKeyboard() must be false for it.
    bool keyboard;
};

void PrintTo(const CapabilityCase& c, std::ostream* os) {
    *os << c.name;
}

// Each code must be below count, because the index is not checked. The callers pass the kernel's
// *_CNT constants, which are one above the highest code.
std::vector<bool> bits(const std::vector<unsigned>& codes, std::size_t count) {
    std::vector<bool> b(count);
    for (unsigned c : codes)
        b[c] = true;
    return b;
}

// Codes 1 to 31 without a gap, the block that udev's input_id takes as the sign of a full
// keyboard. Code 0 is KEY_RESERVED and stays out.
std::vector<unsigned> typewriterRow() {
    std::vector<unsigned> keys;
    for (unsigned k = KEY_ESC; k <= KEY_S; ++k)
        keys.push_back(k);
    return keys;
}

class DeviceCapabilities : public ::testing::TestWithParam<CapabilityCase> {};

TEST_P(DeviceCapabilities, readLikeUdevReadsThem) {
    const CapabilityCase& c = GetParam();
    Capabilities caps;
    caps.ev = bits(c.ev, EV_CNT);
    caps.key = bits(c.key, KEY_CNT);
    caps.rel = bits(c.rel, REL_CNT);
    caps.abs = bits(c.abs, ABS_CNT);
    // No switch code is ever set, so in the lid rows EV_SW alone has to mark the device as a
    // switch.
    caps.sw = bits({}, SW_CNT);
    caps.prop = bits(c.prop, INPUT_PROP_CNT);
    // The bus is USB for every row, which is why the touchpad row expects no kind: without an
    // integration tag a USB touchpad does not count as built in.
    DeviceCandidate d{"/sys/x", DeviceRules::propertiesOf(caps), BUS_USB, 1, 2, false};
    d.fromCapabilities = true;
    d.powerKeys = DeviceRules::hasPowerKeys(caps.key);
    EXPECT_EQ(DeviceRules::classify(d, true), c.asBlockedPointer);
    EXPECT_EQ(DeviceRules::isKeyboard(d), c.keyboard);
}

// The power button and the lid with a power button have the same key and differ only in EV_SW,
// which moves the result from Keyboard to Observed. The gamepad has the same axes as the touchpad
// but gamepad buttons, and must be left alone too.
INSTANTIATE_TEST_SUITE_P(
    Nodes, DeviceCapabilities,
    ::testing::Values(
        CapabilityCase{
            "keyboard", {EV_KEY, EV_MSC, EV_LED}, typewriterRow(), {}, {}, {}, kKeyboard, true},
        CapabilityCase{"powerButton", {EV_KEY}, {KEY_POWER}, {}, {}, {}, kKeyboard, false},
        CapabilityCase{
            "mediaKeys", {EV_KEY}, {KEY_VOLUMEUP, KEY_PLAYPAUSE}, {}, {}, {}, kKeyboard, false},
        CapabilityCase{"mouse",
                       {EV_KEY, EV_REL},
                       {BTN_LEFT, BTN_RIGHT},
                       {REL_X, REL_Y},
                       {},
                       {},
                       std::nullopt,
                       false},
        CapabilityCase{"usbTouchpad",
                       {EV_KEY, EV_ABS},
                       {BTN_LEFT, BTN_TOOL_FINGER, BTN_TOUCH},
                       {},
                       {ABS_X, ABS_Y},
                       {INPUT_PROP_POINTER},
                       std::nullopt,
                       false},
        CapabilityCase{"lidSwitch", {EV_SW}, {}, {}, {}, {}, std::nullopt, false},
        CapabilityCase{
            "lidWithThePowerButton", {EV_KEY, EV_SW}, {KEY_POWER}, {}, {}, {}, kObserved, false},
        CapabilityCase{
            "lidWithTheSleepKey", {EV_KEY, EV_SW}, {KEY_SLEEP}, {}, {}, {}, kObserved, false},
        CapabilityCase{"gamepad",
                       {EV_KEY, EV_ABS},
                       {BTN_GAMEPAD, BTN_SOUTH},
                       {},
                       {ABS_X, ABS_Y},
                       {},
                       std::nullopt,
                       false}),
    [](const auto& info) { return std::string(info.param.name); });

// sysfs writes a device's key bitmap as hexadecimal words of the kernel's long, the highest
// first; KEY_POWER is bit 116 and KEY_SLEEP bit 142, both in the second word of 64 bits.
TEST(DeviceRulesPowerKeys, areReadFromSysfsBitmaps) {
    static_assert(sizeof(unsigned long) == 8, "the bitmaps below are written for 64-bit words");
    // The position of a word counts from the right. In "10000000000000 0" the left word has bit 52
    // set and one word below it, so the code is 64 + 52 = 116, KEY_POWER. In "4000 0 0" bit 14 has
    // two words below it, giving 128 + 14 = 142, KEY_SLEEP, and 8000 is the next bit, 143. An
    // empty text must simply give false.
    struct Row {
        const char* text;
        bool powerKeys;
    } const rows[] = {
        {"", false},
        {"0", false},
        {"10000000000000 0", true},             // KEY_POWER alone (a power button)
        {"4000 0 0", true},                     // KEY_SLEEP, with a third word above it
        {"8000 0 0", false},                    // KEY_WAKEUP, the key above KEY_SLEEP
        {"3 fffffffffffffffe", false},          // Escape to the first keys of the next word
        {"1 0 0 0 0 0 10000000000000 0", true}, // a keyboard's long bitmap, KEY_POWER among it
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(DeviceRules::hasPowerKeys(std::string(row.text)), row.powerKeys);
    }
}

// Of a device read beside everyone else only the presses of the power and sleep keys go to
// Pulcro: not their releases or repeats, not the lid, not any other key it has.
TEST(DeviceRulesPowerKeys, onlyPowerAndSleepPressesOfAnObservedDeviceAreReported) {
    struct Row {
        // Timestamp, type, code and value. For a key the value is 1 for a press, 0 for a release
        // and 2 for an autorepeat.
        RawEvent event;
        bool reported;
    } const rows[] = {
        {{0, EV_KEY, KEY_POWER, 1}, true},  {{0, EV_KEY, KEY_SLEEP, 1}, true},
        {{0, EV_KEY, KEY_POWER, 0}, false}, {{0, EV_KEY, KEY_POWER, 2}, false},
        {{0, EV_SW, SW_LID, 1}, false},     {{0, EV_KEY, KEY_WAKEUP, 1}, false},
        {{0, EV_KEY, KEY_A, 1}, false},     {{0, EV_SYN, SYN_REPORT, 0}, false},
    };
    for (const Row& row : rows) {
        // A failing row is labelled type/code=value, so the press of KEY_POWER reads 1/116=1.
        SCOPED_TRACE(::testing::Message()
                     << row.event.type << "/" << row.event.code << "=" << row.event.value);
        EXPECT_EQ(DeviceRules::reportsObserved(row.event), row.reported);
    }
}

} // namespace
