/*
 * Supplies the fixed colour set for a dark or light desktop. Text, borders and highlights are
 * translucent white or black, so they take on some of the background they are drawn over.
 */
#include "SystemColors.h"

namespace pulcro {

namespace {
// Replaces the alpha instead of multiplying it, unlike color::withOpacity.
QColor at(QColor c, double alpha) {
    c.setAlphaF(float(alpha));
    return c;
}
} // namespace

// Both branches must assign every field, because a default-constructed QColor is invalid; a new
// field needs a value in each.
SystemColors SystemColors::forScheme(ColorScheme scheme) {
    SystemColors c;
    if (scheme == ColorScheme::dark) {
        c.green = QColor(48, 209, 88);
        c.orange = QColor(255, 159, 10);
        c.red = QColor(255, 69, 58);
        c.blue = QColor(10, 132, 255);
        c.yellow = QColor(255, 214, 10);
        c.purple = QColor(191, 90, 242);
        c.label = at(Qt::white, 0.85);
        c.secondaryLabel = at(Qt::white, 0.55);
        c.tertiaryLabel = at(Qt::white, 0.25);
        c.menuBackground = QColor(40, 40, 44);
        c.menuBorder = at(Qt::white, 0.12);
        c.menuHighlight = at(Qt::white, 0.08);
        c.separator = at(Qt::white, 0.12);
        return c;
    }
    // Any scheme other than dark ends up here.
    c.green = QColor(52, 199, 89);
    c.orange = QColor(255, 149, 0);
    c.red = QColor(255, 59, 48);
    c.blue = QColor(0, 122, 255);
    c.yellow = QColor(255, 204, 0);
    c.purple = QColor(175, 82, 222);
    c.label = at(Qt::black, 0.85);
    c.secondaryLabel = at(Qt::black, 0.5);
    c.tertiaryLabel = at(Qt::black, 0.26);
    c.menuBackground = QColor(246, 246, 246);
    c.menuBorder = at(Qt::black, 0.12);
    c.menuHighlight = at(Qt::black, 0.06);
    c.separator = at(Qt::black, 0.1);
    return c;
}

} // namespace pulcro
