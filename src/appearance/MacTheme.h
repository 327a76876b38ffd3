#pragma once

#include "MacChassisColor.h"
#include "MacKeyboardStyle.h"
#include "platform/ColorScheme.h"

#include <QColor>
#include <QString>

#include <vector>

namespace pulcro {

struct GradientStop {
    double location;
    QColor color;
    bool operator==(const GradientStop&) const = default;
};
// A linear gradient from its start point to its end point.
using Gradient = std::vector<GradientStop>;

// The resolved theme the views draw with. Never stored; recomputed when the stored choices or
// the desktop appearance change. Every palette entry is a pure function of the two fields.
struct MacTheme {
    MacChassisColor chassis = MacChassisColor::spaceGray; // never `automatic` once resolved
    MacKeyboardStyle keyboardStyle = MacKeyboardStyle::dark;

    bool operator==(const MacTheme&) const = default;

    // Silver, starlight, gold and sky blue.
    bool isLightChassis() const;

    Gradient chassisGradient() const; // top edge to bottom edge, three stops
    double windowSheenOpacity() const;
    QColor wellColor() const;
    Gradient wellRimGradient() const; // top to bottom, two stops
    QColor grilleColor() const;
    QColor titleColor() const;
    QColor secondaryTextColor() const;
    QColor trackpadSurfaceColor() const;
    QColor trackpadIconColor() const;
    QColor trackpadTextColor() const;
    QColor trackpadBorderColor() const;
};

// An unrecognised or missing string counts as "auto"; "auto" follows the desktop appearance.
MacTheme resolvedTheme(const QString& chassisRaw, const QString& keyboardStyleRaw,
                       ColorScheme scheme);

} // namespace pulcro
