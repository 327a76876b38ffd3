/*
 * Checks X11KeyTable against the kernel-code table it mirrors, LinuxKeyTable. One test looks up a
 * few fixed X key codes and then each table row that fits in X's 8-bit range; the others cover the
 * two edges, rows whose code is too large for X and X key codes that no row claims.
 */
#include "platform/linux/x11/X11KeyTable.h"
#include "engine/MediaKeyTable.h"
#include "model/ANSIKeyboardLayout.h"

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

namespace pulcro {
namespace {

// The cast keeps only the low byte, so check the range before calling: KEY_FN, 464, would give 472
// and wrap to 216, another key's code.
constexpr std::uint8_t xkey(int kernel) {
    return static_cast<std::uint8_t>(kernel + 8);
}
using Kind = X11Key::Kind;

// X sees the kernel's table shifted by 8: a few keys by name, then every row of the table.
TEST(X11KeyTable, xKeyCodesAreTheKernelsPlusEight) {
    EXPECT_EQ(X11KeyTable::lookup(38).code, 0); // a
    EXPECT_EQ(X11KeyTable::lookup(9).code, kEscapeKeyCode);
    EXPECT_EQ(X11KeyTable::lookup(50).kind, Kind::modifier);                          // left shift
    EXPECT_EQ(MediaKeyTable::keyCodeFor(X11KeyTable::lookup(172).mediaKeyType), 100); // play
    EXPECT_EQ(X11KeyTable::lookup(124).code, kTouchIdKeyCode); // XF86PowerOff
    EXPECT_EQ(X11KeyTable::lookup(124).kind, Kind::key);
    for (const auto& row : LinuxKeyTable::rows()) {
        if (X11KeyTable::xKeycodeOf(row.kernelCode) > 255)
            continue;
        SCOPED_TRACE(row.kernelCode);
        const X11Key k = X11KeyTable::lookup(xkey(row.kernelCode));
        EXPECT_EQ(k.kind, row.key.kind);
        EXPECT_EQ(k.code, row.key.code);
        EXPECT_EQ(k.mediaKeyType, row.key.mediaKeyType);
    }
}

TEST(X11KeyTable, onlyFnIsBeyondWhatXCarries) {
    const KeyCodeSet layout = ANSIKeyboardLayout().allKeyCodes();
    KeyCodeSet beyondX;
    for (const auto& row : LinuxKeyTable::rows()) {
        // Media rows are passed over before their code is compared with the layout.
        if (row.key.kind != Kind::media && layout.contains(row.key.code) &&
            X11KeyTable::xKeycodeOf(row.kernelCode) > 255)
            beyondX.insert(row.key.code);
    }
    EXPECT_EQ(beyondX, (KeyCodeSet{63}));
    // The set collected from the rows above and the one the class reports must agree.
    EXPECT_EQ(X11KeyTable::undeliverableKeys(), (KeyCodeSet{63}));
}

TEST(X11KeyTable, keyCodesMissingFromTheTableStayOutsideTheLayout) {
    const KeyCodeSet layout = ANSIKeyboardLayout().allKeyCodes();
    bool listed[256] = {};
    for (const auto& row : LinuxKeyTable::rows())
        if (X11KeyTable::xKeycodeOf(row.kernelCode) < 256)
            listed[X11KeyTable::xKeycodeOf(row.kernelCode)] = true;
    int unlisted = 0;
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
    // never end.
    for (int x = 0; x < 256; ++x) {
        if (listed[x])
            continue;
        ++unlisted;
        const X11Key k = X11KeyTable::lookup(static_cast<std::uint8_t>(x));
        EXPECT_EQ(k.kind, Kind::key) << x;
        EXPECT_GE(k.code, LinuxKeyTable::kOutsideLayoutBase) << x;
        EXPECT_FALSE(layout.contains(k.code)) << x;
    }
    // Without an unlisted code the checks in the loop would have passed without testing anything.
    EXPECT_GT(unlisted, 0);
    // X key code 8 is the one xdotool borrows for keysyms missing from the keymap.
    EXPECT_FALSE(listed[8]);
}

} // namespace
} // namespace pulcro
