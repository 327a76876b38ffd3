/*
 * Pins down the one built-in layout as data: its rows, gaps, widths and legends, the key sets
 * derived from them, and the mapping of media codes to top-row keys. It also runs the stored key
 * numbers through StoredKeyCodes in both directions and holds the result against the layout's own
 * set, so a key added to the rows needs a stored number too. The tests read one shared constant
 * layout and change nothing in it.
 */
#include "model/ANSIKeyboardLayout.h"
#include "model/StoredKeyCodes.h"

#include <gtest/gtest.h>

namespace pulcro {
namespace {

const ANSIKeyboardLayout kLayout;

// Returns a copy of the first key with this code. For a code without a key it marks the test as
// failed and hands back a default KeySpec, so the calling test runs on; gtest's ASSERT macros
// would not compile here, as they need a function that returns void.
KeySpec keyWithCode(KeyCode code) {
    for (const auto& row : kLayout.rows())
        for (const auto& item : row)
            if (item.isKey() && item.key.keyCode == code)
                return item.key;
    ADD_FAILURE() << "no key " << code;
    return {};
}

TEST(KeyboardLayout, derivedSetsHaveTheDocumentedMembers) {
    const KeyCodeSet all = kLayout.allKeyCodes();
    const KeyCodeSet top = kLayout.topRowKeyCodes();
    // The same 78 follows from the rows below: 17 + 14 + 14 + 13 + 12 + 11 items make 81, and
    // three of them are gaps.
    EXPECT_EQ(all.size(), 78u);
    EXPECT_EQ(top, (KeyCodeSet{KEY_ESC, KEY_F1, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F6, KEY_F7,
                               KEY_F8, KEY_F9, KEY_F10, KEY_F11, KEY_F12, kTouchIdKeyCode}));
    // An empty difference means that every top-row key is also among all the keys.
    EXPECT_TRUE((top - all).empty());
    EXPECT_TRUE(all.contains(kFnKeyCode));
    for (KeyCode absent : {KEY_102ND, KEY_RIGHTCTRL, KEY_KPENTER})
        EXPECT_FALSE(all.contains(absent));
}

// The layout's keys in the numbering the settings file stores them in: 0 to 9, 11 to 51, 53 to
// 61, 63, 96 to 101, 103, 109, 111, 118, 120, 122 to 126 and 253, each one key and back.
TEST(KeyboardLayout, theLayoutsKeysHaveTheirStoredNumbersBothWays) {
    std::vector<std::uint16_t> documented;
    for (int c = 0; c <= 9; ++c)
        documented.push_back(c);
    for (int c = 11; c <= 51; ++c)
        documented.push_back(c);
    for (int c = 53; c <= 61; ++c)
        documented.push_back(c);
    for (int c :
         {63, 96, 97, 98, 99, 100, 101, 103, 109, 111, 118, 120, 122, 123, 124, 125, 126, 253})
        documented.push_back(c);
    const KeyCodeSet all = kLayout.allKeyCodes();
    KeyCodeSet reached;
    for (std::uint16_t stored : documented) {
        SCOPED_TRACE(stored);
        const auto code = StoredKeyCodes::toKeyCode(stored);
        // Stops the test on a number without a key, since the next lines dereference code.
        ASSERT_TRUE(code);
        EXPECT_TRUE(all.contains(*code));
        EXPECT_EQ(StoredKeyCodes::toStored(*code), stored);
        reached.insert(*code);
    }
    // Equality works both ways: no stored number leads outside the layout, and no key of the
    // layout is left without a number. The ranges above give 10 + 41 + 9 + 18 = 78 numbers for the
    // 78 keys.
    EXPECT_EQ(reached, all);
    // A few by name, as the first versions numbered them.
    EXPECT_EQ(StoredKeyCodes::toKeyCode(0), KEY_A);
    EXPECT_EQ(StoredKeyCodes::toKeyCode(53), KEY_ESC);
    EXPECT_EQ(StoredKeyCodes::toKeyCode(122), KEY_F1);
    EXPECT_EQ(StoredKeyCodes::toKeyCode(63), KEY_FN);
    EXPECT_EQ(StoredKeyCodes::toKeyCode(253), KEY_POWER);
    // Numbers no key was stored as, and keys the stored numbering has no place for.
    for (std::uint16_t none : {52, 127, 252, 254, 255, 256, 65535})
        EXPECT_FALSE(StoredKeyCodes::toKeyCode(none)) << none;
    for (KeyCode none : {KEY_MICMUTE, KEY_BRIGHTNESSDOWN, KEY_MAX, 0xFFFF})
        EXPECT_FALSE(StoredKeyCodes::toStored(none)) << none;
}

TEST(KeyboardLayout, theTopRowsMediaActionsLeadToTheirKeys) {
    // Fourteen codes for twelve keys, because play/pause, play and pause all lead to F8.
    const std::pair<KeyCode, KeyCode> expected[] = {
        {KEY_BRIGHTNESSDOWN, KEY_F1}, {KEY_BRIGHTNESSUP, KEY_F2}, {KEY_SCALE, KEY_F3},
        {KEY_DASHBOARD, KEY_F4},      {KEY_KBDILLUMDOWN, KEY_F5}, {KEY_KBDILLUMUP, KEY_F6},
        {KEY_PREVIOUSSONG, KEY_F7},   {KEY_PLAYPAUSE, KEY_F8},    {KEY_PLAYCD, KEY_F8},
        {KEY_PAUSECD, KEY_F8},        {KEY_NEXTSONG, KEY_F9},     {KEY_MUTE, KEY_F10},
        {KEY_VOLUMEDOWN, KEY_F11},    {KEY_VOLUMEUP, KEY_F12},
    };
    // The loop below looks up only the codes listed here, so the count is what catches an extra
    // mapping.
    EXPECT_EQ(kLayout.mediaKeys().size(), std::size(expected));
    for (auto [media, key] : expected)
        EXPECT_EQ(kLayout.keyForMediaCode(media), key) << media;
    // F1 is where a media code leads, not a media code itself, so it has no key of its own here.
    for (KeyCode none : {KEY_F1, KEY_MICMUTE, KEY_A})
        EXPECT_EQ(kLayout.keyForMediaCode(none), kNoKeyCode) << none;
}

TEST(KeyboardLayout, rowsHaveTheirItemsGapsAndWidths) {
    const auto& rows = kLayout.rows();
    ASSERT_EQ(rows.size(), 6u);
    // Gaps count as items: the top row's 17 are 14 keys and 3 gaps.
    const std::size_t itemCounts[] = {17, 14, 14, 13, 12, 11};
    for (std::size_t r = 0; r < rows.size(); ++r)
        EXPECT_EQ(rows[r].size(), itemCounts[r]) << "row " << r;

    for (std::size_t i = 0; i < rows[0].size(); ++i) {
        // The gaps fall after Escape and F1 to F4 (items 0 to 4), after F5 to F8 (6 to 9) and
        // after F9 to F12 (11 to 14), which leaves Touch ID alone as item 16.
        const bool isGap = i == 5 || i == 10 || i == 15;
        EXPECT_EQ(!rows[0][i].isKey(), isGap) << i;
        if (isGap) {
            EXPECT_DOUBLE_EQ(rows[0][i].gapUnits, 0.35);
        }
    }

    struct Width {
        KeyCode code;
        double units;
        bool modifier;
    };
    // The modifier flag is wider than its name: Enter, Backspace, Backslash, the arrows and Touch
    // ID carry it, while Space and F1 do not.
    const Width widths[] = {
        {KEY_LEFTSHIFT, 2.35, true},  {KEY_RIGHTSHIFT, 2.65, true}, {KEY_UP, 0.75, true},
        {KEY_DOWN, 0.75, true},       {KEY_LEFT, 1.0, true},        {KEY_RIGHT, 1.0, true},
        {KEY_SPACE, 5.5, false},      {KEY_CAPSLOCK, 1.75, true},   {KEY_ENTER, 2.25, true},
        {KEY_BACKSPACE, 1.5, true},   {KEY_BACKSLASH, 1.5, true},   {KEY_F1, 1.0, false},
        {kTouchIdKeyCode, 1.0, true}, {KEY_A, 1.0, false}};
    for (const auto& w : widths) {
        const KeySpec k = keyWithCode(w.code);
        EXPECT_DOUBLE_EQ(k.widthUnits, w.units) << w.code;
        EXPECT_EQ(k.isModifier, w.modifier) << w.code;
    }
}

TEST(KeyboardLayout, legendsAreExact) {
    struct Legend {
        KeyCode code;
        KeyDisplay display;
    };
    const Legend legends[] = {
        {KEY_SPACE, KeyDisplay::none()},
        {KEY_CAPSLOCK, KeyDisplay::text("caps\nlock")},
        {KEY_GRAVE, KeyDisplay::textWithSecondary("`", "~")},
        {KEY_BACKSLASH, KeyDisplay::textWithSecondary("\\", "|")},
        {KEY_APOSTROPHE, KeyDisplay::textWithSecondary("'", "\"")},
        {KEY_LEFTCTRL, KeyDisplay::text("\u2303")},
        {KEY_LEFTALT, KeyDisplay::text("\u2325")},
        {KEY_A, KeyDisplay::letter("A")},
        {kTouchIdKeyCode, KeyDisplay::symbol("touchid")},
        {KEY_ENTER, KeyDisplay::symbol("return.left")},
    };
    for (const auto& l : legends)
        EXPECT_EQ(keyWithCode(l.code).display, l.display) << l.code;
}

TEST(KeyboardLayout, rowsAreSharedAndNamesAreStored) {
    const ANSIKeyboardLayout other("Otro", "x");
    // Compares addresses, not contents: a second layout with other names must hand out the very
    // same rows.
    EXPECT_EQ(&kLayout.rows(), &other.rows());
    EXPECT_EQ(kLayout.displayName(), "MacBook (ANSI)");
    EXPECT_EQ(kLayout.modelID(), "ansi");
}

} // namespace
} // namespace pulcro
