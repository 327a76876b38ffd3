#include "platform/linux/keys/LinuxKeyTable.h"
#include "engine/MediaKeyTable.h"
#include "model/ANSIKeyboardLayout.h"

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

#include <map>

namespace pulcro {
namespace {

using Kind = LinuxKey::Kind;

// The layout code each key press gives, on its own: what a layout key is called on Linux.
TEST(LinuxKeyTable, linuxKeysReachTheirLayoutPositions) {
    struct Row {
        int kernel;
        Kind kind;
        KeyCode code;
    };
    const Row rows[] = {
        {KEY_A, Kind::key, 0},
        {KEY_Q, Kind::key, 12},
        {KEY_Z, Kind::key, 6},
        {KEY_M, Kind::key, 46},
        {KEY_5, Kind::key, 23},
        {KEY_0, Kind::key, 29},
        {KEY_GRAVE, Kind::key, 50},
        {KEY_RIGHTBRACE, Kind::key, 30},
        {KEY_BACKSLASH, Kind::key, 42},
        {KEY_APOSTROPHE, Kind::key, 39},
        {KEY_SLASH, Kind::key, 44},
        {KEY_ESC, Kind::key, 53},
        {KEY_BACKSPACE, Kind::key, 51},
        {KEY_ENTER, Kind::key, 36},
        {KEY_SPACE, Kind::key, 49},
        {KEY_TAB, Kind::key, 48},
        {KEY_F1, Kind::key, 122},
        {KEY_F4, Kind::key, 118},
        {KEY_F12, Kind::key, 111},
        {KEY_LEFT, Kind::key, 123},
        {KEY_UP, Kind::key, 126},
        {KEY_LEFTSHIFT, Kind::modifier, 56},
        {KEY_RIGHTSHIFT, Kind::modifier, 60},
        {KEY_LEFTCTRL, Kind::modifier, 59},
        {KEY_LEFTALT, Kind::modifier, 58},
        {KEY_RIGHTALT, Kind::modifier, 61},
        {KEY_LEFTMETA, Kind::modifier, 55},
        {KEY_RIGHTMETA, Kind::modifier, 54},
        {KEY_CAPSLOCK, Kind::modifier, 57},
        // hid_apple sends fn as a key of its own; it is a modifier like the others.
        {KEY_FN, Kind::modifier, 63},
        // The power button is where the Touch ID key sits.
        {KEY_POWER, Kind::key, kTouchIdKeyCode},
        // Outside the layout: codes the layout does not draw but a Mac keyboard may send.
        {KEY_RIGHTCTRL, Kind::modifier, 62},
        {KEY_102ND, Kind::key, 10},
        {KEY_KP1, Kind::key, 83},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kernel);
        const LinuxKey k = LinuxKeyTable::lookup(static_cast<std::uint16_t>(r.kernel));
        EXPECT_EQ(k.kind, r.kind);
        EXPECT_EQ(k.code, r.code);
    }
}

TEST(LinuxKeyTable, mediaKeysGiveTheAuxiliaryTypeOfTheirTopRowKey) {
    struct Row {
        int kernel;
        KeyCode topRowKey;
    };
    const Row rows[] = {
        {KEY_BRIGHTNESSDOWN, 122}, {KEY_BRIGHTNESSUP, 120}, {KEY_SCALE, 99},
        {KEY_DASHBOARD, 118},      {KEY_KBDILLUMDOWN, 96},  {KEY_KBDILLUMUP, 97},
        {KEY_PREVIOUSSONG, 98},    {KEY_PLAYPAUSE, 100},    {KEY_PLAYCD, 100},
        {KEY_PAUSECD, 100},        {KEY_NEXTSONG, 101},     {KEY_MUTE, 109},
        {KEY_VOLUMEDOWN, 103},     {KEY_VOLUMEUP, 111},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kernel);
        const LinuxKey k = LinuxKeyTable::lookup(static_cast<std::uint16_t>(r.kernel));
        ASSERT_EQ(k.kind, Kind::media);
        EXPECT_EQ(MediaKeyTable::keyCodeFor(k.mediaKeyType), r.topRowKey);
    }
}

TEST(LinuxKeyTable, everyLayoutKeyIsReachedByExactlyOneKernelKey) {
    const KeyCodeSet layout = ANSIKeyboardLayout().allKeyCodes();
    ASSERT_EQ(layout.size(), 78u);
    std::map<KeyCode, int> byKernel;
    for (const auto& row : LinuxKeyTable::rows()) {
        if (row.key.kind == Kind::media) {
            ASSERT_TRUE(MediaKeyTable::keyCodeFor(row.key.mediaKeyType))
                << "media key type " << int(row.key.mediaKeyType);
            continue; // the top row is reached through its function keys too
        }
        if (layout.contains(row.key.code))
            ++byKernel[row.key.code];
    }
    for (KeyCode code : layout.toVector())
        EXPECT_EQ(byKernel[code], 1) << "layout key " << code;
}

TEST(LinuxKeyTable, unlistedAndOutOfRangeCodesStayOutsideTheLayout) {
    const KeyCodeSet layout = ANSIKeyboardLayout().allKeyCodes();
    std::vector<bool> listed(LinuxKeyTable::kMaxKernelCode + 1, false);
    for (const auto& row : LinuxKeyTable::rows())
        listed[row.kernelCode] = true;
    int unlisted = 0;
    for (int c = 0; c <= LinuxKeyTable::kMaxKernelCode; ++c) {
        if (listed[c])
            continue;
        ++unlisted;
        const LinuxKey k = LinuxKeyTable::lookup(static_cast<std::uint16_t>(c));
        EXPECT_EQ(k.kind, Kind::key) << c;
        EXPECT_EQ(k.code, LinuxKeyTable::kOutsideLayoutBase + c);
        EXPECT_FALSE(layout.contains(k.code)) << c;
    }
    EXPECT_GT(unlisted, 0);
    // Codes past the kernel's range (never sent, but never trusted either) cannot wrap around
    // into the layout's codes.
    for (int c : {LinuxKeyTable::kMaxKernelCode + 1, 0xFF00, 0xFFFF}) {
        const LinuxKey k = LinuxKeyTable::lookup(static_cast<std::uint16_t>(c));
        EXPECT_EQ(k.kind, Kind::key) << c;
        EXPECT_FALSE(layout.contains(k.code)) << c;
        EXPECT_GE(k.code, LinuxKeyTable::kOutsideLayoutBase) << c;
    }
}

} // namespace
} // namespace pulcro
