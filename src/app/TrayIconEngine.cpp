/*
 * Renders a tray icon by loading its picture at the wanted size and recolouring it with one ink.
 * Painting and direct pixmap requests both end in pixmap(), which ignores mode and state, so a
 * disabled icon looks like an enabled one.
 */
#include "TrayIconEngine.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace pulcro {

QList<QSize> TrayIconEngine::traySizes() {
    return {{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
}

TrayIconEngine::TrayIconEngine(QString themeName, QString file, QColor ink)
    : themeName_(std::move(themeName)), file_(std::move(file)), ink_(std::move(ink)) {}

void TrayIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                           QIcon::State state) {
    painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
}

QPixmap TrayIconEngine::pixmap(const QSize& size, QIcon::Mode, QIcon::State) {
    // The file's shapes, every pixel of them in the ink: what a panel does to a symbolic icon.
    QPixmap shapes = QIcon(file_).pixmap(size);
    // A file that gives no picture yields transparent pixels of the asked size.
    if (shapes.isNull()) {
        shapes = QPixmap(size);
        shapes.fill(Qt::transparent);
        return shapes;
    }
    QPainter painter(&shapes);
    // SourceIn keeps the alpha already drawn and takes the colour from the ink, so soft edges stay
    // soft.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(shapes.rect(), ink_);
    return shapes;
}

QList<QSize> TrayIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
    return traySizes();
}

QIconEngine* TrayIconEngine::clone() const {
    return new TrayIconEngine(themeName_, file_, ink_);
}

} // namespace pulcro
