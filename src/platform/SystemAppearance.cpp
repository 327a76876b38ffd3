/*
 * Computes a hand-set appearance's text colour from its scheme, at 85% opacity.
 */
#include "SystemAppearance.h"

namespace pulcro {

QColor FixedSystemAppearance::primaryLabelColor() const {
    QColor ink = scheme_ == ColorScheme::dark ? QColor(Qt::white) : QColor(Qt::black);
    ink.setAlphaF(0.85f);
    return ink;
}

} // namespace pulcro
