#include "LegendText.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace pulcro::legend_text {

namespace {

// Characters a font draws alone as its character map says: no script that shapes letters by
// their neighbours or joins them, no mark that would sit on a dotted circle.
bool drawsAsMapped(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
        return false;
    case QChar::Other_PrivateUse: // the symbol font's glyphs
        return true;
    default:
        break;
    }
    switch (QChar::script(c)) {
    case QChar::Script_Common:
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
        return true;
    default:
        return false;
    }
}

// How far a line `advance` wide moves to sit centred in a box `width` wide, in the layout's
// 1/64 units as the layout would move it.
double centringShift(double width, double advance) {
    const int units = int(std::lround(width * 64)) - int(std::lround(advance * 64));
    return (units / 2) / 64.0;
}

std::optional<TextBlock> singleGlyph(const QString& text, const QFont& font, double lineHeight) {
    const QList<uint> code = text.toUcs4();
    if (code.size() != 1 || code.front() > 0xffff || !drawsAsMapped(code.front()))
        return std::nullopt;
    // The font's own face: a character it lacks is left to the layout, which finds a fallback.
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return std::nullopt;
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    if (glyphs.size() != 1 || glyphs.front() == 0)
        return std::nullopt;
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    if (advances.size() != 1)
        return std::nullopt;
    // A line is as wide as its advance and whatever of the glyph reaches past it (a negative
    // right bearing), and as high as the font's ascent and descent together, in whole pixels.
    const double advance = advances.front().x();
    const double overhang = std::max(0.0, -QFontMetricsF(font).rightBearing(QChar(code.front())));
    const double width = advance + overhang;
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions({QPointF(centringShift(width, advance), raw.ascent())});
    TextBlock block;
    block.runs.push_back(run);
    block.size = QSizeF(width, std::ceil(raw.ascent() + raw.descent()) * lineHeight);
    return block;
}

} // namespace

TextBlock layOutByTextLayout(const QString& text, const QFont& font, double lineHeight) {
    TextBlock block;
    if (text.isEmpty())
        return block;
    QString laidOut = text;
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    // Once to find the widest line, then again with every line that wide and centred in it. A
    // single line is not laid out again (which shapes it again): it moves by what centring it
    // in its own width moves it, in the layout's 1/64 units as the layout would.
    const int passes = laidOut.contains(QChar::LineSeparator) ? 2 : 1;
    double width = 0;
    for (int pass = 0; pass < passes; ++pass) {
        if (pass == 1)
            option.setAlignment(Qt::AlignHCenter);
        layout.setTextOption(option);
        layout.beginLayout();
        double y = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(pass == 0 ? INT_MAX : width);
            line.setPosition(QPointF(0, y));
            y += line.height() * lineHeight;
        }
        layout.endLayout();
        if (pass == 0)
            width = layout.maximumWidth();
        block.size = QSizeF(width, y);
    }
    const QList<QGlyphRun> runs = layout.glyphRuns();
    block.runs.assign(runs.begin(), runs.end());
    if (passes == 1 && layout.lineCount() == 1) {
        const double shift = centringShift(width, layout.lineAt(0).horizontalAdvance());
        if (shift != 0) {
            for (QGlyphRun& run : block.runs) {
                QList<QPointF> at = run.positions();
                for (QPointF& p : at)
                    p.rx() += shift;
                run.setPositions(at);
            }
        }
    }
    return block;
}

TextBlock layOut(const QString& text, const QFont& font, double lineHeight) {
    if (std::optional<TextBlock> glyph = singleGlyph(text, font, lineHeight))
        return *std::move(glyph);
    return layOutByTextLayout(text, font, lineHeight);
}

} // namespace pulcro::legend_text
