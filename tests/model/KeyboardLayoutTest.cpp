#include "model/ANSIKeyboardLayout.h"

#include <gtest/gtest.h>

namespace pulcro {
namespace {

const ANSIKeyboardLayout kLayout;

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
    EXPECT_EQ(all.size(), 78u);
    EXPECT_EQ(top, (KeyCodeSet{53, 122, 120, 99, 118, 96, 97, 98, 100, 101, 109, 103, 111, 253}));
    EXPECT_TRUE((top - all).empty());

    KeyCodeSet expected;
    for (int c = 0; c <= 9; ++c)
        expected.insert(c);
    for (int c = 11; c <= 51; ++c)
        expected.insert(c);
    for (int c = 53; c <= 61; ++c)
        expected.insert(c);
    for (int c :
         {63, 96, 97, 98, 99, 100, 101, 103, 109, 111, 118, 120, 122, 123, 124, 125, 126, 253})
        expected.insert(c);
    EXPECT_EQ(all, expected);
    for (KeyCode absent : {10, 52, 62})
        EXPECT_FALSE(all.contains(absent));
}

TEST(KeyboardLayout, rowsHaveTheirItemsGapsAndWidths) {
    const auto& rows = kLayout.rows();
    ASSERT_EQ(rows.size(), 6u);
    const std::size_t itemCounts[] = {17, 14, 14, 13, 12, 11};
    for (std::size_t r = 0; r < rows.size(); ++r)
        EXPECT_EQ(rows[r].size(), itemCounts[r]) << "row " << r;

    for (std::size_t i = 0; i < rows[0].size(); ++i) {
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
    const Width widths[] = {
        {56, 2.35, true}, {60, 2.65, true},  {126, 0.75, true}, {125, 0.75, true}, {123, 1.0, true},
        {124, 1.0, true}, {49, 5.5, false},  {57, 1.75, true},  {36, 2.25, true},  {51, 1.5, true},
        {42, 1.5, true},  {122, 1.0, false}, {253, 1.0, true},  {0, 1.0, false}};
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
        {49, KeyDisplay::none()},
        {57, KeyDisplay::text("caps\nlock")},
        {50, KeyDisplay::textWithSecondary("`", "~")},
        {42, KeyDisplay::textWithSecondary("\\", "|")},
        {39, KeyDisplay::textWithSecondary("'", "\"")},
        {59, KeyDisplay::text("\u2303")},
        {58, KeyDisplay::text("\u2325")},
        {0, KeyDisplay::letter("A")},
        {253, KeyDisplay::symbol("touchid")},
        {36, KeyDisplay::symbol("return.left")},
    };
    for (const auto& l : legends)
        EXPECT_EQ(keyWithCode(l.code).display, l.display) << l.code;
}

TEST(KeyboardLayout, rowsAreSharedAndNamesAreStored) {
    const ANSIKeyboardLayout other("Otro", "x");
    EXPECT_EQ(&kLayout.rows(), &other.rows());
    EXPECT_EQ(kLayout.displayName(), "MacBook (ANSI)");
    EXPECT_EQ(kLayout.modelID(), "ansi");
}

} // namespace
} // namespace pulcro
