/*
 * Checks the table that turns a pictogram name into a glyph (text, badge and rotation) against the
 * icon font in the resource directory. The first test goes both ways: from the fixed list of names
 * to the table, then from the table's own names to the font. The others compare glyphs with one
 * another instead of with fixed characters, so they hold whatever code points the font uses.
 */
#include "ui/components/SymbolTable.h"

#include <QRawFont>
#include <gtest/gtest.h>

namespace pulcro {
namespace {

// Every pictogram name the product draws: key legends, badges, buttons, menus, the panel and
// the introduction.
const char* const kProductSymbols[] = {
    "sun.min",
    "sun.max",
    "rectangle.3.offgrid",
    "square.grid.3x3",
    "light.min",
    "light.max",
    "backward.end.fill",
    "playpause.fill",
    "forward.end.fill",
    "speaker.slash.fill",
    "speaker.wave.1.fill",
    "speaker.wave.3.fill",
    "touchid",
    "delete.backward.fill",
    "return.left",
    "shift.fill",
    "command",
    "arrow.left",
    "arrow.up",
    "arrow.down",
    "arrow.right",
    "bolt.fill",
    "hand.point.up.left",
    "hand.point.up.left.fill",
    "lock.fill",
    "lock.open.fill",
    "slider.horizontal.3",
    "info.circle",
    "sparkles",
    "exclamationmark.triangle.fill",
    "speaker.wave.2",
    "music.note",
    "speaker.wave.1",
    "paintpalette",
    "keyboard",
    "arrow.counterclockwise",
    "questionmark.circle",
    "star.bubble",
    "exclamationmark.shield",
    "keyboard.badge.ellipsis",
    "keyboard.badge.xmark",
    "chevron.right",
    "chevron.left",
    "star.fill",
    "arrow.down.circle",
    "power",
    "laptopcomputer",
    "xmark.circle.fill",
    "escape",
    "checkmark.shield.fill",
    "hand.raised.fill",
    "hand.raised",
    "checkmark.circle.fill",
    "arrow.up.right.square",
    "bolt.horizontal.fill",
    "checkmark",
};

// A raw font answers for its own file alone, without the fallback fonts that ordinary text drawing
// would use, so a character missing from the subset shows up here.
TEST(SymbolTable, everyProductSymbolHasAGlyphOfTheBundledFont) {
    // The subset the program bundles (scripts/subset-icon-font makes it from the whole font).
    QRawFont font(QStringLiteral(PULCRO_RESOURCE_DIR "/fonts/MaterialIcons-Pulcro.ttf"), 24);
    ASSERT_TRUE(font.isValid());
    const QStringList names = SymbolTable::names();
    for (const char* name : kProductSymbols) {
        SCOPED_TRACE(name);
        // Asked apart from glyph(): the last loop walks names() only, so a name that glyph() knows
        // but names() leaves out would escape it.
        EXPECT_TRUE(names.contains(QLatin1String(name)));
        const SymbolGlyph g = SymbolTable::glyph(QString::fromLatin1(name));
        ASSERT_TRUE(g.isValid());
        // Goes by UTF-16 unit, so a character above U+FFFF would be looked up as two separate
        // halves.
        for (QChar c : g.text + g.badge)
            EXPECT_TRUE(font.supportsCharacter(c)) << std::hex << int(c.unicode());
    }
    // Nothing in the table the font cannot draw either.
    for (const QString& name : names) {
        for (QChar c : SymbolTable::glyph(name).text + SymbolTable::glyph(name).badge)
            EXPECT_TRUE(font.supportsCharacter(c)) << name.toStdString();
    }
}

TEST(SymbolTable, fillNamesDrawTheFilledVariant) {
    struct Row {
        const char* plain;
        const char* filled;
        bool differ;
    };
    const Row rows[] = {
        {"info.circle", "info.circle.fill", true},
        {"checkmark.circle", "checkmark.circle.fill", true},
        {"xmark.circle", "xmark.circle.fill", true},
        {"star", "star.fill", true},
        {"lock", "lock.fill", true},
        {"exclamationmark.triangle", "exclamationmark.triangle.fill", true},
        {"hand.point.up.left", "hand.point.up.left.fill", false}, // one variant in the font
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.filled);
        const SymbolGlyph plain = SymbolTable::glyph(QString::fromLatin1(r.plain));
        const SymbolGlyph filled = SymbolTable::glyph(QString::fromLatin1(r.filled));
        ASSERT_TRUE(plain.isValid() && filled.isValid());
        // Checks both directions: a row with differ true needs two different characters, and the
        // hand row, with false, needs the same character twice.
        EXPECT_EQ(plain.text != filled.text, r.differ);
    }
}

// Near misses of known names: "sparkles" and "lock.fill" exist, yet one more ".fill" on either
// gives nothing; case counts, and "keyboard.badge" is only the beginning of known names.
TEST(SymbolTable, unknownNamesDrawNothing) {
    for (const char* name :
         {"", "fill", ".fill", "sparkles.fill", "lock.fill.fill", "Lock.fill", "keyboard.badge"})
        EXPECT_FALSE(SymbolTable::glyph(QString::fromLatin1(name)).isValid()) << name;
}

TEST(SymbolTable, badgesAndRotations) {
    EXPECT_FALSE(SymbolTable::glyph(u"keyboard.badge.xmark").badge.isEmpty());
    EXPECT_EQ(SymbolTable::glyph(u"keyboard.badge.xmark").text,
              SymbolTable::glyph(u"keyboard").text);
    EXPECT_NE(SymbolTable::glyph(u"keyboard.badge.ellipsis").badge,
              SymbolTable::glyph(u"keyboard.badge.xmark").badge);
    // The horizontal bolt has no character of its own: it is the one of "bolt.fill" turned by 90.
    EXPECT_EQ(SymbolTable::glyph(u"bolt.horizontal.fill").rotation, 90);
    EXPECT_EQ(SymbolTable::glyph(u"bolt.horizontal.fill").text,
              SymbolTable::glyph(u"bolt.fill").text);
}

} // namespace
} // namespace pulcro
