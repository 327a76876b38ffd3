#pragma once

#include "appearance/Contrast.h"

#include <QHash>
#include <QImage>
#include <QQuickItem>
#include <QRect>

namespace pulcro::testing {

// The WCAG ratio of a text as drawn: within the item's rectangle on the grabbed picture, the
// commonest pixel is what the text lies on and the pixel farthest from it in contrast is the
// ink. Antialiasing only lowers the figure, so a text that passes here passes on screen.
struct RenderedContrast {
    QColor background;
    QColor ink;
    double ratio = 1;
};

// The same within a rectangle of the scene (a part of a painted item, such as one drawn key).
inline RenderedContrast renderedContrast(const QImage& picture, const QRectF& scene) {
    RenderedContrast out;
    if (picture.isNull() || scene.isEmpty())
        return out;
    const double dpr = picture.devicePixelRatio();
    const QRect area = QRect(QPoint(int(scene.left() * dpr), int(scene.top() * dpr)),
                             QPoint(int(scene.right() * dpr) - 1, int(scene.bottom() * dpr) - 1)) &
                       picture.rect();
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[picture.pixel(x, y) | 0xff000000u];
    }
    QRgb commonest = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            commonest = it.key();
        }
    }
    out.background = QColor::fromRgb(commonest);
    out.ink = out.background;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double r = contrast::ratio(QColor::fromRgb(it.key()), out.background);
        if (r > out.ratio) {
            out.ratio = r;
            out.ink = QColor::fromRgb(it.key());
        }
    }
    return out;
}

inline RenderedContrast renderedContrast(const QImage& picture, const QQuickItem* item) {
    if (!item)
        return {};
    return renderedContrast(picture,
                            item->mapRectToScene(QRectF(0, 0, item->width(), item->height())));
}

} // namespace pulcro::testing
