#include "model/ANSIKeyboardLayout.h"
#include "model/ISOKeyboardLayout.h"
#include "model/JISKeyboardLayout.h"

#include <gtest/gtest.h>

#include <numeric>

namespace pulcro {
namespace {

double units(const KeyboardRow& row) {
    return std::accumulate(row.begin(), row.end(), 0.0,
                           [](double sum, const RowItem& item) { return sum + item.units(); });
}

KeyCode codeAt(const KeyboardLayout& layout, std::size_t row, std::size_t item) {
    const RowItem& i = layout.rows().at(row).at(item);
    return i.isKey() ? i.key.keyCode : kNoKeyCode;
}

struct Case {
    const KeyboardLayout* layout;
    const char* name;
    const char* id;
    std::size_t keys;
    KeyCodeSet added;   // codes ANSI does not have
    KeyCodeSet removed; // ANSI codes this layout does not have
};

const ANSIKeyboardLayout kAnsi;
const ISOKeyboardLayout kIso;              // the kernel exchanges the two ISO keys
const ISOKeyboardLayout kIsoAsSent(false); // it does not
const JISKeyboardLayout kJis;

TEST(IsoJisLayouts, keysRowWidthsAndTheTallReturn) {
    const Case cases[] = {
        {&kIso, "MacBook (ISO)", "iso", 79, {KEY_102ND}, {}},
        {&kIsoAsSent, "MacBook (ISO)", "iso", 79, {KEY_102ND}, {}},
        {&kJis,
         "MacBook (JIS)",
         "jis",
         80,
         {KEY_YEN, KEY_RO, KEY_HANJA, KEY_HANGEUL},
         {KEY_GRAVE, KEY_RIGHTALT}},
    };
    const KeyCodeSet ansi = kAnsi.allKeyCodes();
    for (const Case& c : cases) {
        const KeyboardLayout& l = *c.layout;
        SCOPED_TRACE(c.id);
        EXPECT_EQ(l.displayName(), c.name);
        EXPECT_EQ(l.modelID(), c.id);
        EXPECT_EQ(l.allKeyCodes().size(), c.keys);
        EXPECT_EQ(l.allKeyCodes() - ansi, c.added);
        EXPECT_EQ(ansi - l.allKeyCodes(), c.removed);
        // The same top row, so the hardware-only keys learned on one layout hold on the others.
        EXPECT_EQ(l.topRowKeyCodes(), kAnsi.topRowKeyCodes());
        ASSERT_EQ(l.rows().size(), kAnsi.rows().size());
        for (std::size_t r = 0; r < l.rows().size(); ++r)
            EXPECT_NEAR(units(l.rows()[r]), units(kAnsi.rows()[r]), 1e-9) << "row " << r;

        // Return: its top ends the third row, its lower part (no key of its own) the fourth.
        EXPECT_EQ(l.rows()[2].back().key.keyCode, KEY_ENTER);
        EXPECT_TRUE(l.rows()[2].back().key.isModifier);
        EXPECT_TRUE(l.rows()[3].back().isLowerPart());
        EXPECT_GT(l.rows()[3].back().units(), 0);
        EXPECT_LT(l.rows()[3].back().units(), l.rows()[2].back().units());
        for (const RowItem& item : l.rows()[3])
            EXPECT_FALSE(item.isKey() && item.key.keyCode == KEY_ENTER);
        EXPECT_EQ(l.rows()[3][l.rows()[3].size() - 2].key.keyCode, KEY_BACKSLASH);
    }
    for (const RowItem& item : kAnsi.rows()[3])
        EXPECT_FALSE(item.isLowerPart());
}

TEST(IsoJisLayouts, theIsoKeysFollowTheKernelsExchange) {
    // Exchanged (hid_apple's default on ISO keyboards): left of "1" sends KEY_GRAVE, as on PCs.
    EXPECT_EQ(codeAt(kIso, 1, 0), KEY_GRAVE);
    EXPECT_EQ(codeAt(kIso, 4, 1), KEY_102ND);
    // As Apple's keyboard sends them.
    EXPECT_EQ(codeAt(kIsoAsSent, 1, 0), KEY_102ND);
    EXPECT_EQ(codeAt(kIsoAsSent, 4, 1), KEY_GRAVE);
    // The left shift is a key shorter than ANSI's; the legends stay with the physical keys.
    EXPECT_DOUBLE_EQ(kIso.rows()[4][0].key.widthUnits, 1.35);
    EXPECT_EQ(kIso.rows()[1][0].key.display, kIsoAsSent.rows()[1][0].key.display);
    EXPECT_EQ(kIso.rows()[1][0].key.display.primary, "\u00a7");
    EXPECT_EQ(kIso.rows()[4][1].key.display.primary, "`");
}

TEST(IsoJisLayouts, jisMovesControlCapsLockAndFnAndShortensTheSpaceBar) {
    EXPECT_EQ(codeAt(kJis, 1, 0), KEY_1);
    EXPECT_EQ(codeAt(kJis, 1, 12), KEY_YEN);
    EXPECT_EQ(codeAt(kJis, 3, 0), KEY_LEFTCTRL);
    EXPECT_EQ(codeAt(kJis, 4, 11), KEY_RO);
    const KeyboardRow& bottom = kJis.rows()[5];
    EXPECT_EQ(codeAt(kJis, 5, 0), KEY_CAPSLOCK);
    EXPECT_EQ(codeAt(kJis, 5, 3), KEY_HANJA);
    EXPECT_EQ(codeAt(kJis, 5, 4), KEY_SPACE);
    EXPECT_EQ(codeAt(kJis, 5, 5), KEY_HANGEUL);
    EXPECT_EQ(codeAt(kJis, 5, 7), kFnKeyCode);
    EXPECT_EQ(codeAt(kJis, 5, 8), KEY_LEFT);
    EXPECT_LT(bottom[4].key.widthUnits, kAnsi.rows()[5][4].key.widthUnits);
    EXPECT_EQ(bottom[3].key.display.primary, "\u82f1\u6570");
    EXPECT_EQ(bottom[5].key.display.primary, "\u304b\u306a");
}

} // namespace
} // namespace pulcro
