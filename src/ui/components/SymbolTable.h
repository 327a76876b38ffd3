#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace pulcro {

// How one pictogram is drawn with the bundled icon font (Material Icons).
struct SymbolGlyph {
    QString text;        // one or more code points of the icon font, drawn side by side
    QString badge;       // a second glyph drawn small over the bottom-right corner, or empty
    double scale = 1.0;  // glyph size relative to the size asked for
    double rotation = 0; // degrees, clockwise

    bool isValid() const { return !text.isEmpty(); }
};

// The one table from the pictogram names the product uses (SF Symbols names) to glyphs of the
// bundled icon font. A name ending in ".fill" draws the filled variant of its base name; where
// the font has one variant only, both names draw it.
class SymbolTable {
public:
    // An invalid glyph for a name outside the table.
    static SymbolGlyph glyph(QStringView name);
    // Every name the table answers, ".fill" variants included.
    static QStringList names();

    // The font file inside the program's resources and its family name once loaded.
    static constexpr const char* kFontResource = ":/Pulcro/fonts/MaterialIcons-Pulcro.ttf";
};

} // namespace pulcro
