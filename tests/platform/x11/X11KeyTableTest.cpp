#include "platform/linux/x11/X11KeyTable.h"
#include "engine/MediaKeyTable.h"
#include "model/ANSIKeyboardLayout.h"

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

#include <map>

namespace pulcro {
namespace {

constexpr std::uint8_t xkey(int evdev) {
    return static_cast<std::uint8_t>(evdev + 8);
}
using Kind = X11Key::Kind;

// The layout code each key press gives, on its own: what a layout key is called on Linux.
TEST(X11KeyTable, linuxKeysReachTheirLayoutPositions) {
    struct Row {
        int evdev;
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
        // Outside the layout: a code of their own that never counts.
        {KEY_RIGHTCTRL, Kind::modifier, 62},
        {KEY_102ND, Kind::key, 10},
        {KEY_KP1, Kind::key, 83},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.evdev);
        const X11Key k = X11KeyTable::lookup(xkey(r.evdev));
        EXPECT_EQ(k.kind, r.kind);
        EXPECT_EQ(k.code, r.code);
    }
}

TEST(X11KeyTable, mediaKeysGiveTheAuxiliaryTypeOfTheirTopRowKey) {
    struct Row {
        int evdev;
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
        SCOPED_TRACE(r.evdev);
        const X11Key k = X11KeyTable::lookup(xkey(r.evdev));
        ASSERT_EQ(k.kind, Kind::media);
        EXPECT_EQ(MediaKeyTable::keyCodeFor(k.mediaKeyType), r.topRowKey);
    }
}

TEST(X11KeyTable, everyLayoutKeyALinuxKeyboardHasIsReachableAndOnlyFnIsBeyondX) {
    const KeyCodeSet layout = ANSIKeyboardLayout().allKeyCodes();
    ASSERT_EQ(layout.size(), 78u);
    std::map<KeyCode, int> byX; // layout key -> how many X key codes give it
    KeyCodeSet beyondX;
    for (const auto& row : X11KeyTable::rows()) {
        KeyCode code = row.key.code;
        if (row.key.kind == Kind::media) {
            const auto c = MediaKeyTable::keyCodeFor(row.key.mediaKeyType);
            ASSERT_TRUE(c) << "media key type " << int(row.key.mediaKeyType);
            continue; // the top row is reached through its function keys too
        }
        if (!layout.contains(code))
            continue;
        if (row.xKeycode > 255)
            beyondX.insert(code);
        else
            ++byX[code];
    }
    for (KeyCode code : layout.toVector()) {
        SCOPED_TRACE(code);
        if (code == kTouchIdKeyCode || code == 63) {
            EXPECT_EQ(byX.count(code), 0u);
            continue;
        }
        EXPECT_EQ(byX[code], 1) << "exactly one X key code per layout key";
    }
    EXPECT_EQ(beyondX, (KeyCodeSet{63}));
    EXPECT_EQ(X11KeyTable::undeliverableKeys(), (KeyCodeSet{63}));
}

TEST(X11KeyTable, keyCodesMissingFromTheTableStayOutsideTheLayout) {
    const KeyCodeSet layout = ANSIKeyboardLayout().allKeyCodes();
    bool listed[256] = {};
    for (const auto& row : X11KeyTable::rows())
        if (row.xKeycode < 256)
            listed[row.xKeycode] = true;
    int unlisted = 0;
    for (int x = 0; x < 256; ++x) {
        if (listed[x])
            continue;
        ++unlisted;
        const X11Key k = X11KeyTable::lookup(static_cast<std::uint8_t>(x));
        EXPECT_EQ(k.kind, Kind::key) << x;
        EXPECT_EQ(k.code, X11KeyTable::kOutsideLayoutBase + x);
        EXPECT_FALSE(layout.contains(k.code)) << x;
    }
    EXPECT_GT(unlisted, 0);
    // X key code 8 is the one xdotool borrows for keysyms missing from the keymap.
    EXPECT_FALSE(listed[8]);
}

} // namespace
} // namespace pulcro
