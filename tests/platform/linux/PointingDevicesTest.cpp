/*
 * Checks how udev's properties of an input device become a PointingDevice, and above all when such
 * a device counts as built into the machine. Two tables feed hand-written property maps to
 * describe: the first covers which devices are accepted and the product name, the second what
 * outranks the bus. The last test hands the same facts to the guard's DeviceRules and to describe
 * and wants one answer from both. Only the listing test asks the udev of the machine it runs on.
 */
#include "guard/DeviceRules.h"
#include "platform/linux/input/UdevPointingDevices.h"

#include <gtest/gtest.h>

namespace pulcro::testing {
namespace {

using Props = UdevPointingDevices::Properties;

TEST(UdevPointingDevices, deviceRecordsGiveBuiltInAndProduct) {
    struct Row {
        const char* name;
        Props properties;
        // No value means that the record is not a pointing device and describe must turn it down.
        std::optional<PointingDevice> expected;
    };
    // The first field of PRODUCT is the bus, in hexadecimal. For a touchpad, buses 11, 18, 1c and
    // 1d mean built in, while a mouse stays external even on bus 19. The PS/2 touchpad carries the
    // mouse flag as well and still counts as a touchpad. The quotes around NAME are not part of
    // the product, a missing PRODUCT leaves a mouse external, and a flag of 0 is the same as no
    // flag.
    const Row rows[] = {
        {"USB mouse",
         {{"ID_INPUT", "1"},
          {"ID_INPUT_MOUSE", "1"},
          {"PRODUCT", "3/46d/c52b/111"},
          {"NAME", "\"Logitech USB Receiver\""}},
         PointingDevice{false, "Logitech USB Receiver"}},
        {"Bluetooth mouse",
         {{"ID_INPUT_MOUSE", "1"}, {"PRODUCT", "5/46d/b023/12"}, {"NAME", "\"MX Master 3\""}},
         PointingDevice{false, "MX Master 3"}},
        {"PS/2 touchpad",
         {{"ID_INPUT_TOUCHPAD", "1"},
          {"ID_INPUT_MOUSE", "1"},
          {"PRODUCT", "11/2/7/1b1"},
          {"NAME", "\"SynPS/2 Synaptics TouchPad\""}},
         PointingDevice{true, "SynPS/2 Synaptics TouchPad"}},
        {"I2C touchpad",
         {{"ID_INPUT_TOUCHPAD", "1"},
          {"PRODUCT", "18/6cb/7e7e/100"},
          {"NAME", "\"SYNA2B52:00 06CB:7E7E Touchpad\""}},
         PointingDevice{true, "SYNA2B52:00 06CB:7E7E Touchpad"}},
        {"SPI trackpad of a MacBook",
         {{"ID_INPUT_TOUCHPAD", "1"},
          {"PRODUCT", "1c/5ac/278/1"},
          {"NAME", "\"Apple SPI Touchpad\""}},
         PointingDevice{true, "Apple SPI Touchpad"}},
        // A mouse is never built in, whatever bus it sits on.
        {"a mouse on the host bus",
         {{"ID_INPUT_MOUSE", "1"}, {"PRODUCT", "19/0/1/0"}, {"NAME", "\"Virtual pointer\""}},
         PointingDevice{false, "Virtual pointer"}},
        {"RMI touchpad",
         {{"ID_INPUT_TOUCHPAD", "1"},
          {"PRODUCT", "1d/6cb/0/0"},
          {"NAME", "\"Synaptics TM3276-022\""}},
         PointingDevice{true, "Synaptics TM3276-022"}},
        // A MacBook's USB trackpad is built in because udev's hwdb says so, not by its name.
        {"Apple internal over USB, tagged by the hwdb",
         {{"ID_INPUT_TOUCHPAD", "1"},
          {"ID_INPUT_TOUCHPAD_INTEGRATION", "internal"},
          {"PRODUCT", "3/5ac/262/111"},
          {"NAME", "\"Apple Inc. Apple Internal Keyboard / Trackpad\""}},
         PointingDevice{true, "Apple Inc. Apple Internal Keyboard / Trackpad"}},
        {"an Apple internal name says nothing",
         {{"ID_INPUT_MOUSE", "1"},
          {"PRODUCT", "5/5ac/1/1"},
          {"NAME", "\"Apple Internal Trackpad\""}},
         PointingDevice{false, "Apple Internal Trackpad"}},
        {"virtual device",
         {{"ID_INPUT_MOUSE", "1"}, {"PRODUCT", "6/1/1/1"}, {"NAME", "\"uinput mouse\""}},
         PointingDevice{false, "uinput mouse"}},
        {"no bus information",
         {{"ID_INPUT_MOUSE", "1"}, {"NAME", "\"Mystery\""}},
         PointingDevice{false, "Mystery"}},
        {"keyboard", {{"ID_INPUT_KEYBOARD", "1"}, {"PRODUCT", "3/1/1/1"}}, std::nullopt},
        {"touchscreen", {{"ID_INPUT_TOUCHSCREEN", "1"}, {"PRODUCT", "18/1/1/1"}}, std::nullopt},
        {"tablet", {{"ID_INPUT_TABLET", "1"}, {"PRODUCT", "3/56a/1/1"}}, std::nullopt},
        {"mouse flag not set", {{"ID_INPUT_MOUSE", "0"}}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto got = UdevPointingDevices::describe(row.properties);
        // Comparing presence first makes the accesses below valid: past this line, got and the
        // expected value are either both there or both absent.
        ASSERT_EQ(got.has_value(), row.expected.has_value());
        if (got) {
            EXPECT_EQ(got->builtIn, row.expected->builtIn);
            EXPECT_EQ(got->product, row.expected->product);
        }
    }
}

// Records as udev shows a device's event node (with its input device's NAME and PRODUCT): the
// hwdb's integration and pointing-stick answers come before the bus; the bus decides only where
// udev says neither.
TEST(UdevPointingDevices, udevsIntegrationAndPointingStickComeBeforeTheBus) {
    struct Row {
        const char* name;
        Props properties;
        bool builtIn;
    };
    // Several rows set the sources against each other. The Apple trackpad on bus 3 is built in
    // only through the internal tag, and the external tag beats bus 11, which would otherwise mean
    // built in. The value docked is ignored, so bus 3 decides and the pad is external. The
    // pointing stick has only the mouse flag beside its own, and it is the stick flag that makes
    // it built in.
    const Row rows[] = {
        {"i8042 touchpad",
         {{"ID_INPUT_TOUCHPAD", "1"},
          {"ID_INPUT_MOUSE", "1"},
          {"ID_INPUT_TOUCHPAD_INTEGRATION", "internal"},
          {"PRODUCT", "11/2/7/1b1"},
          {"NAME", "\"SynPS/2 Synaptics TouchPad\""}},
         true},
        {"i8042 pointing stick",
         {{"ID_INPUT_MOUSE", "1"},
          {"ID_INPUT_POINTINGSTICK", "1"},
          {"PRODUCT", "11/2/a/63"},
          {"NAME", "\"TPPS/2 IBM TrackPoint\""}},
         true},
        // The hwdb names no integration for I2C: the bus inside the machine decides.
        {"I2C touchpad",
         {{"ID_INPUT_TOUCHPAD", "1"},
          {"PRODUCT", "18/4f3/3140/100"},
          {"NAME", "\"ELAN0672:00 04F3:3140 Touchpad\""}},
         true},
        // The trackpad of a 2008-2015 MacBook sits on USB (driver bcm5974).
        {"USB Apple internal trackpad",
         {{"ID_INPUT_TOUCHPAD", "1"},
          {"ID_INPUT_MOUSE", "1"},
          {"ID_INPUT_TOUCHPAD_INTEGRATION", "internal"},
          {"ID_BUS", "usb"},
          {"PRODUCT", "3/5ac/252/110"},
          {"NAME", "\"bcm5974\""}},
         true},
        {"USB Magic Trackpad",
         {{"ID_INPUT_TOUCHPAD", "1"},
          {"ID_INPUT_TOUCHPAD_INTEGRATION", "external"},
          {"ID_BUS", "usb"},
          {"PRODUCT", "3/5ac/265/111"},
          {"NAME", "\"Apple Inc. Magic Trackpad 2\""}},
         false},
        {"Bluetooth Magic Trackpad",
         {{"ID_INPUT_TOUCHPAD", "1"},
          {"ID_INPUT_TOUCHPAD_INTEGRATION", "external"},
          {"ID_BUS", "bluetooth"},
          {"PRODUCT", "5/5ac/30e/160"},
          {"NAME", "\"Apple Wireless Trackpad\""}},
         false},
        {"Bluetooth mouse",
         {{"ID_INPUT_MOUSE", "1"},
          {"ID_BUS", "bluetooth"},
          {"PRODUCT", "5/46d/b023/12"},
          {"NAME", "\"MX Master 3\""}},
         false},
        {"plain USB mouse",
         {{"ID_INPUT_MOUSE", "1"},
          {"ID_BUS", "usb"},
          {"PRODUCT", "3/46d/c077/111"},
          {"NAME", "\"Logitech USB Optical Mouse\""}},
         false},
        // udev's answer holds even against the name and the bus.
        {"external wins over an Apple internal name",
         {{"ID_INPUT_TOUCHPAD", "1"},
          {"ID_INPUT_TOUCHPAD_INTEGRATION", "external"},
          {"PRODUCT", "11/2/7/1b1"},
          {"NAME", "\"Apple Internal Trackpad\""}},
         false},
        {"an unknown integration value says nothing",
         {{"ID_INPUT_TOUCHPAD", "1"},
          {"ID_INPUT_TOUCHPAD_INTEGRATION", "docked"},
          {"PRODUCT", "3/1/1/1"},
          {"NAME", "\"Pad\""}},
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto got = UdevPointingDevices::describe(row.properties);
        // Each record here describes a pointing device, so a missing value is a failure and not an
        // expected outcome.
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->builtIn, row.builtIn);
    }
}

TEST(UdevPointingDevices, listsThisMachinesDevicesWithoutFailing) {
    // No pointer means that udev could not be opened, which skips the test. An empty list passes.
    // Of the entries found, only a built-in one without a product name fails; an external one may
    // lack a name.
    auto devices = UdevPointingDevices::create();
    if (!devices)
        GTEST_SKIP() << "udev cannot be opened here";
    // Whatever is attached (often nothing in a container), each entry is a described device.
    for (const PointingDevice& d : devices->list())
        EXPECT_FALSE(d.builtIn && d.product.empty());
}

// One rule for both sides: the input guard holds a pointing device as the built-in pad exactly
// when Pulcro's pointing-device list calls it built in, so a lock never says the trackpad is
// blocked while the guard leaves it with the desktop (or the other way round).
TEST(BuiltInPointingDevice, theGuardAndThePointingDeviceListAgree) {
    struct Row {
        const char* name;
        Props properties; // as udev shows the event node
        // Kept as a number because the two sides take the bus in different forms: the guard as a
        // field of its own, the list as the start of PRODUCT.
        unsigned bus;
        bool builtIn;
    };
    // The same bus can give both answers: on 0x11 the TrackPoint is built in and the plain mouse
    // is not. Without a tag the bus decides for touchpads, 0x18 inside and 0x05 outside, and a
    // telling NAME on a mouse changes nothing on either side.
    const Row rows[] = {
        {"i8042 touchpad, hwdb internal",
         {{"ID_INPUT_TOUCHPAD", "1"}, {"ID_INPUT_TOUCHPAD_INTEGRATION", "internal"}},
         0x11,
         true},
        {"USB Magic Trackpad, hwdb external",
         {{"ID_INPUT_TOUCHPAD", "1"}, {"ID_INPUT_TOUCHPAD_INTEGRATION", "external"}},
         0x03,
         false},
        {"untagged I2C touchpad", {{"ID_INPUT_TOUCHPAD", "1"}}, 0x18, true},
        {"untagged Bluetooth touchpad", {{"ID_INPUT_TOUCHPAD", "1"}}, 0x05, false},
        {"TrackPoint", {{"ID_INPUT_MOUSE", "1"}, {"ID_INPUT_POINTINGSTICK", "1"}}, 0x11, true},
        {"mouse on the PS/2 port", {{"ID_INPUT_MOUSE", "1"}}, 0x11, false},
        {"mouse on the host bus", {{"ID_INPUT_MOUSE", "1"}}, 0x19, false},
        {"USB mouse", {{"ID_INPUT_MOUSE", "1"}}, 0x03, false},
        {"mouse named Apple Internal",
         {{"ID_INPUT_MOUSE", "1"}, {"NAME", "\"Apple Internal Trackpad\""}},
         0x03,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Props guardSide = row.properties;
        guardSide["ID_INPUT"] = "1";
        // The cast is needed because braces do not allow an unsigned value to be narrowed to 16
        // bits silently.
        guard::DeviceCandidate candidate{"/sys/x", guardSide, static_cast<std::uint16_t>(row.bus),
                                         1,        2,         false};
        EXPECT_EQ(guard::DeviceRules::isBuiltInPointer(candidate), row.builtIn) << "guard";
        // Checks the final classification as well as the rule above it, so a device the rule calls
        // built in cannot end up as another kind. For the other rows, whatever kind comes out is
        // accepted as long as it is not BuiltInPointer.
        EXPECT_EQ(guard::DeviceRules::classify(candidate, true) ==
                      guard::DeviceKind::BuiltInPointer,
                  row.builtIn)
            << "held by the guard";
        Props listSide = row.properties;
        char product[32];
        // Written as udev writes it, in hexadecimal without prefix or leading zeros: 0x11 becomes
        // 11/1/2/0 and 0x03 becomes 3/1/2/0. Only the first field varies between rows.
        std::snprintf(product, sizeof product, "%x/1/2/0", row.bus);
        listSide["PRODUCT"] = product;
        const auto listed = UdevPointingDevices::describe(listSide);
        // Each row is a touchpad or a mouse, so the list has to accept it before the two answers
        // can be compared.
        ASSERT_TRUE(listed.has_value());
        EXPECT_EQ(listed->builtIn, row.builtIn) << "pointing-device list";
    }
}

} // namespace
} // namespace pulcro::testing
