#include "platform/linux/keys/KeyKinds.h"
#include "model/ANSIKeyboardLayout.h"

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

namespace pulcro {
namespace {

TEST(KeyKinds, modifiersAndLockKeysChangeTheModifiers) {
    for (int code : {KEY_LEFTSHIFT, KEY_RIGHTSHIFT, KEY_LEFTCTRL, KEY_RIGHTCTRL, KEY_LEFTALT,
                     KEY_RIGHTALT, KEY_LEFTMETA, KEY_RIGHTMETA, KEY_CAPSLOCK, KEY_FN}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(KeyKinds::of(code), InputKind::modifier);
        // hid_apple sends fn as a key of its own; it is a modifier like the others.
        EXPECT_EQ(KeyKinds::event(code, true), InputEvent::modifier(code));
        EXPECT_EQ(KeyKinds::event(code, false), InputEvent::modifier(code));
    }
}

// Every media action the layout's top row sends is a media key; nothing else is.
TEST(KeyKinds, theTopRowsMediaActionsAreMediaKeys) {
    const ANSIKeyboardLayout layout;
    int media = 0;
    for (int code = 0; code <= KEY_MAX; ++code) {
        const bool sentByTheTopRow = layout.keyForMediaCode(code) != kNoKeyCode;
        EXPECT_EQ(KeyKinds::of(code) == InputKind::mediaKey, sentByTheTopRow) << code;
        media += sentByTheTopRow ? 1 : 0;
    }
    EXPECT_EQ(media, 14);
    EXPECT_EQ(KeyKinds::event(KEY_MUTE, true), InputEvent::mediaKey(KEY_MUTE, true));
    EXPECT_EQ(KeyKinds::event(KEY_MUTE, false), InputEvent::mediaKey(KEY_MUTE, false));
}

// Every other key, inside the layout or not and also beyond the kernel's range, is a key with
// its own code.
TEST(KeyKinds, everyOtherCodeIsAKeyWithItsOwnCode) {
    for (int code : {KEY_A, KEY_ESC, KEY_F1, KEY_F12, KEY_POWER, KEY_SPACE, KEY_102ND, KEY_KP1,
                     KEY_MICMUTE, KEY_MAX, KEY_MAX + 1, 0xFFFF}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(KeyKinds::of(code), InputKind::key);
        EXPECT_EQ(KeyKinds::event(code, true, true), InputEvent::key(code, true, true));
        EXPECT_EQ(KeyKinds::event(code, false), InputEvent::key(code, false));
    }
}

} // namespace
} // namespace pulcro
