#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace pulcro {

// QML access to the pictogram table; loads the icon font on first use.
class SymbolGlyphs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
public:
    explicit SymbolGlyphs(QObject* parent = nullptr);

    // The icon font's family; empty when the font could not be loaded.
    QString fontFamily() const { return family_; }
    // Loads the bundled icon font once per process and answers its family.
    static QString ensureFontLoaded();

    Q_INVOKABLE QString text(const QString& name) const;
    Q_INVOKABLE QString badge(const QString& name) const;
    Q_INVOKABLE double rotation(const QString& name) const;
    // The font pixel size that draws the named symbol as large as a system symbol of pointSize.
    Q_INVOKABLE double pixelSize(const QString& name, double pointSize) const;

    // Icon font em per symbol point size: the font's glyphs fill 20/24 of their em box.
    static constexpr double kEmPerPoint = 1.2;

private:
    QString family_;
};

} // namespace pulcro
