#include "VirtualTrackpadLook.h"

#include "appearance/ColorNotation.h"

#include <QCoreApplication>

namespace pulcro {

using namespace color;

VirtualTrackpadLook VirtualTrackpadLook::of(const MacTheme& theme, bool touched, bool active,
                                            const QColor& green) {
    VirtualTrackpadLook l;
    l.surface = theme.trackpadSurfaceColor();
    l.glowTopLeft = rgb(0.07, 0.24, 0.12);
    l.glowBottomRight = rgb(0.05, 0.18, 0.09);
    l.glowOpacity = touched ? 1 : 0;
    l.border = touched ? withOpacity(green, 0.5) : theme.trackpadBorderColor();
    l.shadow = touched ? withOpacity(green, 0.35) : clear();
    l.shadowRadius = touched ? 8 : 0;
    l.iconName =
        touched ? QStringLiteral("hand.point.up.left.fill") : QStringLiteral("hand.point.up.left");
    l.iconColor = touched  ? green
                  : active ? theme.trackpadIconColor()
                           : withOpacity(theme.trackpadIconColor(), 0.45);
    if (touched) {
        l.caption = QCoreApplication::translate("Pulcro", "Trackpad limpio");
        l.captionColor = withOpacity(green, 0.9);
    } else {
        l.caption = active ? QCoreApplication::translate("Pulcro", "Pasa el dedo sobre el trackpad")
                           : QCoreApplication::translate("Pulcro", "Trackpad");
        l.captionColor =
            active ? theme.trackpadTextColor() : withOpacity(theme.trackpadTextColor(), 0.45);
    }
    return l;
}

} // namespace pulcro
