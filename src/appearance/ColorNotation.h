#pragma once

#include <QColor>

namespace pulcro::color {

// sRGB components 0..1 at full opacity.
inline QColor rgb(double r, double g, double b) {
    return QColor::fromRgbF(float(r), float(g), float(b));
}
inline QColor grey(double w) {
    return rgb(w, w, w);
}
inline QColor greyAt(double w, double alpha) {
    return QColor::fromRgbF(float(w), float(w), float(w), float(alpha));
}
inline QColor whiteAt(double alpha) {
    return QColor::fromRgbF(1, 1, 1, float(alpha));
}
inline QColor blackAt(double alpha) {
    return QColor::fromRgbF(0, 0, 0, float(alpha));
}
inline QColor clear() {
    return QColor::fromRgbF(0, 0, 0, 0);
}
// The same colour with its opacity multiplied by factor.
inline QColor withOpacity(QColor c, double factor) {
    c.setAlphaF(float(c.alphaF() * factor));
    return c;
}

} // namespace pulcro::color
