#pragma once

#include <QColor>
#include <QIconEngine>
#include <QString>

namespace pulcro {

// The tray item's picture: a one-colour (symbolic) icon known to the icon theme by name, so that
// a panel which finds the name draws it in its own colours, and drawn here from our own file in
// the given ink for panels that take the pixels.
class TrayIconEngine final : public QIconEngine {
public:
    // The sizes trays ask for.
    static QList<QSize> traySizes();

    TrayIconEngine(QString themeName, QString file, QColor ink);

    QString iconName() override { return themeName_; }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override { return QStringLiteral("PulcroTrayIcon"); }

private:
    QString themeName_;
    QString file_;
    QColor ink_;
};

} // namespace pulcro
