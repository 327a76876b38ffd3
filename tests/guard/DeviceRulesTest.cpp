#include "guard/DeviceRules.h"
#include "FakeDeviceLayer.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace pulcro::guard;
using namespace pulcro::guard::testing;

namespace {

struct RuleCase {
    const char* name;
    std::map<std::string, std::string> properties;
    std::uint16_t bus;
    bool resendDevice;
    std::optional<DeviceKind> withPointerBlocking;
    std::optional<DeviceKind> withoutPointerBlocking;
};

void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

class DeviceRulesTable : public ::testing::TestWithParam<RuleCase> {};

TEST_P(DeviceRulesTable, holdsOnlyWhatTheLockMustKeep) {
    const RuleCase& c = GetParam();
    const DeviceCandidate d{"/sys/x", c.properties, c.bus, 1, 2, c.resendDevice};
    EXPECT_EQ(DeviceRules::classify(d, true), c.withPointerBlocking);
    EXPECT_EQ(DeviceRules::classify(d, false), c.withoutPointerBlocking);
}

auto with(std::map<std::string, std::string> p, const char* key, const char* value = "1") {
    p.insert_or_assign(std::string(key), std::string(value));
    return p;
}

constexpr auto kKeyboard = DeviceKind::Keyboard;
constexpr auto kPad = DeviceKind::BuiltInPointer;

INSTANTIATE_TEST_SUITE_P(
    Devices, DeviceRulesTable,
    ::testing::Values(
        RuleCase{"keyboard", keyboardProperties(), BUS_USB, false, kKeyboard, kKeyboard},
        RuleCase{"powerButton", powerButtonProperties(), BUS_HOST, false, kKeyboard, kKeyboard},
        RuleCase{"mediaKeys", powerButtonProperties(), BUS_USB, false, kKeyboard, kKeyboard},
        RuleCase{"lidSwitch", switchProperties(), BUS_HOST, false, std::nullopt, std::nullopt},
        RuleCase{"keysAndSwitches", with(powerButtonProperties(), "ID_INPUT_SWITCH"), BUS_HOST,
                 false, std::nullopt, std::nullopt},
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

} // namespace
