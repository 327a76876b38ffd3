#include "ui/keyboard/LegendText.h"
#include "model/ANSIKeyboardLayout.h"
#include "model/ISOKeyboardLayout.h"
#include "model/JISKeyboardLayout.h"
#include "platform/linux/xkb/XkbLegends.h"
#include "ui/components/SymbolGlyphs.h"
#include "ui/components/SymbolTable.h"

#include <QFont>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <set>
#include <xkbcommon/xkbcommon.h>

namespace pulcro {
namespace {

// Every text a drawing of these layouts prints on a key, with the legends of these XKB layouts.
std::set<QString> legendTexts() {
    std::set<QString> out;
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    std::vector<KeyLegends> legends(1); // the drawings' own
    for (const char* layout : {"us", "gb", "es", "de", "fr", "jp", "ru"}) {
        xkb_rule_names names{"evdev", "pc105", layout, "", nullptr};
        xkb_keymap* keymap =
            xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
        EXPECT_NE(keymap, nullptr) << layout;
        if (keymap)
            legends.push_back(XkbLegends::of(keymap, 0));
        xkb_keymap_unref(keymap);
    }
    xkb_context_unref(context);
    const ANSIKeyboardLayout ansi;
    const ISOKeyboardLayout iso;
    const JISKeyboardLayout jis;
    for (const KeyboardLayout* layout :
         std::initializer_list<const KeyboardLayout*>{&ansi, &iso, &jis}) {
        for (const KeyLegends& table : legends) {
            for (const KeyboardRow& row : table.appliedTo(layout->rows())) {
                for (const RowItem& item : row) {
                    const KeyDisplay& d = item.key.display;
                    if (!item.isKey() || d.kind == KeyDisplay::Kind::symbol)
                        continue;
                    for (const std::string& t : {d.primary, d.secondary}) {
                        if (!t.empty())
                            out.insert(QString::fromStdString(t));
                    }
                }
            }
        }
    }
    return out;
}

void expectSamePlace(const TextBlock& got, const TextBlock& want, const QString& text,
                     const QFont& font) {
    const std::string what = text.toStdString() + " in " + font.family().toStdString() + " " +
                             std::to_string(font.pixelSize()) + " px, weight " +
                             std::to_string(font.weight());
    EXPECT_EQ(got.size, want.size) << what;
    ASSERT_EQ(got.runs.size(), want.runs.size()) << what;
    for (std::size_t i = 0; i < got.runs.size(); ++i) {
        EXPECT_EQ(got.runs[i].glyphIndexes(), want.runs[i].glyphIndexes()) << what;
        EXPECT_EQ(got.runs[i].positions(), want.runs[i].positions()) << what;
        EXPECT_TRUE(got.runs[i].rawFont() == want.runs[i].rawFont()) << what;
    }
}

// A legend of one glyph is placed from the font's own glyph and advance, without a text layout:
// it must land exactly where the layout puts it (the same glyph, position, font and box), for
// every character these layouts print, in every size and weight keys draw text in, and for every
// symbol. Characters the font lacks, words and two-line legends go through the layout itself.
TEST(LegendText, oneGlyphLandsWhereTheTextLayoutPutsIt) {
    const std::set<QString> texts = legendTexts();
    ASSERT_GT(texts.size(), 100u);
    for (int pixels = 7; pixels <= 16; ++pixels) {
        for (QFont::Weight weight : {QFont::Normal, QFont::Medium}) {
            QFont font = QGuiApplication::font();
            font.setPixelSize(pixels);
            font.setWeight(weight);
            for (const QString& text : texts) {
                for (double lineHeight : {1.0, 0.95})
                    expectSamePlace(legend_text::layOut(text, font, lineHeight),
                                    legend_text::layOutByTextLayout(text, font, lineHeight), text,
                                    font);
            }
        }
    }
    const QString family = SymbolGlyphs::ensureFontLoaded();
    ASSERT_FALSE(family.isEmpty());
    for (int pixels = 6; pixels <= 20; ++pixels) {
        QFont font(family);
        font.setPixelSize(pixels);
        for (const QString& name : SymbolTable::names()) {
            const QString text = SymbolTable::glyph(name).text;
            expectSamePlace(legend_text::layOut(text, font),
                            legend_text::layOutByTextLayout(text, font), name, font);
        }
    }
}

} // namespace
} // namespace pulcro
