/*
 * Checks the key sounds both ways round: kAllKeySounds is walked by index beside a hand-written
 * table, the texts of each case are compared, and the raw value is turned back into its case. A
 * second test feeds raw values that must give none.
 */
#include "sound/KeySound.h"

#include <gtest/gtest.h>

#include <string>

namespace pulcro {
namespace {

TEST(KeySound, casesInPickerOrderWithTheirColumns) {
    struct Row {
        KeySound sound;
        const char* raw;
        const char* display;
        const char* resource;
        const char* extension;
    };
    const Row rows[] = {
        {KeySound::keyboardClick, "keyboard_click", "Click de teclado", "keyboard-click", "mp3"},
        {KeySound::metalClick, "metal_click", "Click metálico", "metal-click", "mp3"},
        {KeySound::keyboardClickOriginal, "keyboard_click_original", "Teclado (original)",
         "click-teclado", "m4a"},
        {KeySound::metalClickOriginal, "metal_click_original", "Metálico (original)",
         "click-metalico", "m4a"},
    };
    // Stops the test on a mismatch, since the loop indexes kAllKeySounds by the table's length.
    ASSERT_EQ(kAllKeySounds.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(kAllKeySounds[i], row.sound);
        EXPECT_STREQ(rawValue(row.sound), row.raw);
        EXPECT_EQ(displayName(row.sound), QString::fromUtf8(row.display));
        EXPECT_STREQ(resourceName(row.sound), row.resource);
        EXPECT_STREQ(fileExtension(row.sound), row.extension);
        EXPECT_EQ(keySoundFromRawValue(QString::fromLatin1(row.raw)), row.sound);
    }
}

TEST(KeySound, unknownRawValuesGiveNoCase) {
    // Near misses among them: wrong capitals, a trailing space, and the resource name's hyphen in
    // place of the raw value's underscore.
    for (const char* raw :
         {"", "cow_bell", "Keyboard_Click", "keyboard_click ", "keyboard-click", "level_up"}) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(keySoundFromRawValue(QString::fromLatin1(raw)), std::nullopt);
    }
}

} // namespace
} // namespace pulcro
