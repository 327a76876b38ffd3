/*
 * Turns the theme, the touch and the lock state into the trackpad's colours, icon and caption, and
 * finds how far that drawing may fade before its caption stops reading. The fade search asks the
 * look builder for the caption colours it tests, so changing a caption colour also moves the
 * opacity found. Neither function keeps state between calls.
 */
#include "VirtualTrackpadLook.h"

#include "appearance/ColorNotation.h"
#include "appearance/Contrast.h"

#include <QCoreApplication>

#include <algorithm>

namespace pulcro {

using namespace color;

VirtualTrackpadLook VirtualTrackpadLook::of(const MacTheme& theme, bool touched, bool active,
                                            const QColor& green) {
    VirtualTrackpadLook l;
    l.surface = theme.trackpadSurfaceColor();
    l.glowTopLeft = rgb(0.07, 0.24, 0.12);
    l.glowBottomRight = rgb(0.05, 0.18, 0.09);
    // Both glow colours are set in either state; this opacity alone shows or hides the glow.
    l.glowOpacity = touched ? 1 : 0;
    l.border = touched ? withOpacity(green, 0.5) : theme.trackpadBorderColor();
    l.shadow = touched ? withOpacity(green, 0.35) : clear();
    l.shadowRadius = touched ? 8 : 0;
    l.iconName =
        touched ? QStringLiteral("hand.point.up.left.fill") : QStringLiteral("hand.point.up.left");
    // Touch is tested first, so a touched icon is green whatever `active` says.
    l.iconColor = touched  ? green
                  : active ? theme.trackpadIconColor()
                           : withOpacity(theme.trackpadIconColor(), 0.45);
    if (touched) {
        l.caption = QCoreApplication::translate("Pulcro", "Trackpad limpio");
        l.captionColor = withOpacity(green, 0.9);
    } else {
        l.caption = active ? QCoreApplication::translate("Pulcro", "Pasa el dedo sobre el trackpad")
                           : QCoreApplication::translate("Pulcro", "Trackpad");
        l.captionColor = theme.trackpadTextColor();
    }
    return l;
}

double VirtualTrackpadLook::legibleOpacity(const MacTheme& theme, const QColor& under,
                                           double wanted, double minRatio) {
    // The caption at rest and while locked over the surface, each drawn at k (an item's opacity
    // reaches each of its parts) over `under`.
    const QColor surface = theme.trackpadSurfaceColor();
    // Only fills the parameter: untouched, the caption takes the theme's text colour.
    const QColor green = rgb(0.2, 0.78, 0.35);
    const auto readsAt = [&](double k) {
        const QColor face = contrast::over(withOpacity(surface, k), under);
        for (bool active : {false, true}) {
            // Its 11 px strokes show a little less than their ink on their darkest pixel.
            const QColor ink = withOpacity(of(theme, false, active, green).captionColor, 0.9);
            if (contrast::ratio(contrast::over(withOpacity(ink, k), face), face) < minRatio)
                return false;
        }
        return true;
    };
    // Climbs from `wanted` in steps of 0.01: from 0.45, a caption that first reads at 0.52 is
    // found at step 7. The cap at 1.0, returned untested, guarantees an end.
    for (int step = 0;; ++step) {
        const double k = std::min(1.0, wanted + 0.01 * step);
        if (k >= 1.0 || readsAt(k))
            return k;
    }
}

} // namespace pulcro
