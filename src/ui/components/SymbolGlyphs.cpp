/*
 * Gives QML the glyph data of SymbolTable and the font family needed to draw it. The constructor
 * registers the font through ensureFontLoaded; the other methods look the name up in the table on
 * each call. A name outside the table gives empty strings and a rotation of 0.
 */
#include "SymbolGlyphs.h"

#include "SymbolTable.h"

#include <QFontDatabase>
#include <QResource>
#include <QStringList>

namespace pulcro {

SymbolGlyphs::SymbolGlyphs(QObject* parent) : QObject(parent), family_(ensureFontLoaded()) {}

QString SymbolGlyphs::ensureFontLoaded() {
    // The initialiser runs once, on the first call. A failure is kept too: the family then stays
    // empty for the rest of the process.
    static const QString family = [] {
        // Read in place from the program's resources when they hold it uncompressed, instead of
        // through a copy of the file that the font database would keep.
        const QResource resource(QString::fromLatin1(SymbolTable::kFontResource));
        // fromRawData copies nothing, so the bytes must stay in place while the font is in use.
        // For a compressed resource, data() would be the packed bytes, hence the load by path.
        const int id =
            resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression
                ? QFontDatabase::addApplicationFontFromData(
                      QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                              static_cast<qsizetype>(resource.size())))
                : QFontDatabase::addApplicationFont(
                      QString::fromLatin1(SymbolTable::kFontResource));
        const QStringList families =
            id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        return families.isEmpty() ? QString() : families.constFirst();
    }();
    return family;
}

QString SymbolGlyphs::text(const QString& name) const {
    return SymbolTable::glyph(name).text;
}

QString SymbolGlyphs::badge(const QString& name) const {
    return SymbolTable::glyph(name).badge;
}

double SymbolGlyphs::rotation(const QString& name) const {
    return SymbolTable::glyph(name).rotation;
}

double SymbolGlyphs::pixelSize(const QString& name, double pointSize) const {
    const SymbolGlyph g = SymbolTable::glyph(name);
    // At point size 10, a row of scale 1.0 gives 10 * 1.2 = 12 pixels and "light.min", of scale
    // 0.8, gives 9.6. An unknown name is sized like scale 1.0.
    return pointSize * kEmPerPoint * (g.isValid() ? g.scale : 1.0);
}

} // namespace pulcro
