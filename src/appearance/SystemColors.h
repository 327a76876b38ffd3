#pragma once

#include "platform/ColorScheme.h"

#include <QColor>

namespace pulcro {

// The desktop counterparts of the standard named colours (green, orange, ...) and of the
// hierarchical label styles, for the given appearance.
struct SystemColors {
    QColor green, orange, red, blue, yellow, purple;
    QColor label, secondaryLabel, tertiaryLabel;
    QColor menuBackground, menuBorder, menuHighlight, separator;

    static SystemColors forScheme(ColorScheme scheme);
};

} // namespace pulcro
