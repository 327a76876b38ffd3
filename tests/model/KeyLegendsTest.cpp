/*
 * Lays a table of legends over the rows of a keyboard and checks which keys take them. The table
 * is filled with set(), appliedTo() gives new rows, and displayOf() looks up the same code in the
 * new and the old rows to compare them.
 */
#include "model/KeyLegends.h"
#include "model/ANSIKeyboardLayout.h"

#include <gtest/gtest.h>

namespace pulcro {
namespace {

// The pointer leads into rows, so rows must outlive it. Callers dereference the result at once, so
// they ask only for codes the layout has; any other gives null.
const KeyDisplay* displayOf(const std::vector<KeyboardRow>& rows, KeyCode code) {
    for (const KeyboardRow& row : rows) {
        for (const RowItem& item : row) {
            if (item.isKey() && item.key.keyCode == code)
                return &item.key.display;
        }
    }
    return nullptr;
}

TEST(KeyLegends, onlyCharacterKeysBelowTheTopRowTakeTheTablesLegends) {
    // The layout here is a temporary. The reference stays good because layouts share one set of
    // rows instead of each holding its own.
    const std::vector<KeyboardRow>& ansi = ANSIKeyboardLayout().rows();
    KeyLegends legends;
    // What a German layout gives, and legends a table could hold for keys that keep their own.
    legends.set(KEY_Y, KeyDisplay::letter("Z"));
    legends.set(KEY_GRAVE, KeyDisplay::textWithSecondary("^", "\u00b0"));
    legends.set(KEY_BACKSLASH, KeyDisplay::textWithSecondary("#", "'"));
    legends.set(KEY_ESC, KeyDisplay::letter("X"));
    legends.set(KEY_F1, KeyDisplay::letter("X"));
    legends.set(KEY_TAB, KeyDisplay::letter("X"));
    legends.set(KEY_ENTER, KeyDisplay::letter("X"));
    legends.set(KEY_SPACE, KeyDisplay::letter("X"));
    legends.set(KEY_LEFT, KeyDisplay::letter("X"));
    const std::vector<KeyboardRow> drawn = legends.appliedTo(ansi);

    ASSERT_EQ(drawn.size(), ansi.size());
    EXPECT_EQ(*displayOf(drawn, KEY_Y), KeyDisplay::letter("Z"));
    EXPECT_EQ(*displayOf(drawn, KEY_GRAVE), KeyDisplay::textWithSecondary("^", "\u00b0"));
    EXPECT_EQ(*displayOf(drawn, KEY_BACKSLASH), KeyDisplay::textWithSecondary("#", "'"));
    // KEY_Z and KEY_1 have no entry in the table; the others have one, "X", that must be passed
    // over.
    for (KeyCode kept : {KEY_ESC, KEY_F1, KEY_TAB, KEY_ENTER, KEY_SPACE, KEY_LEFT, KEY_Z, KEY_1})
        EXPECT_EQ(*displayOf(drawn, kept), *displayOf(ansi, kept)) << kept;
    // Only legends change: every row keeps its items, codes and widths.
    for (std::size_t r = 0; r < ansi.size(); ++r) {
        ASSERT_EQ(drawn[r].size(), ansi[r].size());
        for (std::size_t i = 0; i < ansi[r].size(); ++i) {
            EXPECT_EQ(drawn[r][i].key.keyCode, ansi[r][i].key.keyCode);
            EXPECT_EQ(drawn[r][i].units(), ansi[r][i].units());
        }
    }
    EXPECT_EQ(KeyLegends().appliedTo(ansi).size(), ansi.size());
}

} // namespace
} // namespace pulcro
