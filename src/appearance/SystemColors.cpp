#include "SystemColors.h"

namespace pulcro {

namespace {
QColor rgb8(int r, int g, int b) {
    return QColor(r, g, b);
}
QColor at(const QColor& c, double alpha) {
    QColor out = c;
    out.setAlphaF(float(alpha));
    return out;
}
} // namespace

SystemColors SystemColors::forScheme(ColorScheme scheme) {
    if (scheme == ColorScheme::dark) {
        return {rgb8(48, 209, 88),   rgb8(255, 159, 10),  rgb8(255, 69, 58),
                rgb8(10, 132, 255),  rgb8(255, 214, 10),  rgb8(191, 90, 242),
                at(Qt::white, 0.85), at(Qt::white, 0.55), at(Qt::white, 0.25)};
    }
    return {rgb8(52, 199, 89),   rgb8(255, 149, 0),  rgb8(255, 59, 48),
            rgb8(0, 122, 255),   rgb8(255, 204, 0),  rgb8(175, 82, 222),
            at(Qt::black, 0.85), at(Qt::black, 0.5), at(Qt::black, 0.26)};
}

} // namespace pulcro
