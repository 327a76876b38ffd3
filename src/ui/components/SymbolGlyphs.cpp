#include "SymbolGlyphs.h"

#include "SymbolTable.h"

#include <QFontDatabase>
#include <QStringList>

namespace pulcro {

SymbolGlyphs::SymbolGlyphs(QObject* parent) : QObject(parent), family_(ensureFontLoaded()) {}

QString SymbolGlyphs::ensureFontLoaded() {
    static const QString family = [] {
        const int id =
            QFontDatabase::addApplicationFont(QString::fromLatin1(SymbolTable::kFontResource));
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
    return pointSize * kEmPerPoint * (g.isValid() ? g.scale : 1.0);
}

} // namespace pulcro
