#pragma once

#include <QGlyphRun>
#include <QPointF>
#include <QSizeF>

#include <vector>

class QFont;
class QString;

namespace pulcro {

// One run of legend text laid out once: its glyphs, where its box sits in the key, its size.
struct TextBlock {
    std::vector<QGlyphRun> runs;
    QPointF at;  // top left of the box, from the key's top left
    QSizeF size; // the box, as a text item of this text would size itself

    bool isEmpty() const { return runs.empty(); }
};

namespace legend_text {

// Lays out `text` as a plain text item with that font would: lines centred on the widest, each
// line `lineHeight` of its natural height below the previous one. A legend of one glyph of the
// font's own (a letter, a digit, a punctuation mark, a symbol) takes the glyph and its advance
// straight from the font, which places it where a text layout would without shaping it.
TextBlock layOut(const QString& text, const QFont& font, double lineHeight = 1.0);

// The same through a text layout, whatever the text.
TextBlock layOutByTextLayout(const QString& text, const QFont& font, double lineHeight = 1.0);

} // namespace legend_text
} // namespace pulcro
