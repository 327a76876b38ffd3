#pragma once

#include "appearance/MacTheme.h"

#include <QColor>
#include <QString>

namespace pulcro {

// How the drawn trackpad looks: touched during the lock or not, lock on or off.
struct VirtualTrackpadLook {
    QColor surface;
    QColor glowTopLeft;     // the touch glow, top-left corner
    QColor glowBottomRight; // the touch glow, bottom-right corner
    double glowOpacity = 0;
    QColor border; // 0.75 wide, inside the edge
    QColor shadow;
    double shadowRadius = 0;
    QString iconName;
    QColor iconColor; // opacity included
    QString caption;
    QColor captionColor; // opacity included

    static VirtualTrackpadLook of(const MacTheme& theme, bool touched, bool active,
                                  const QColor& green);

    // The opacity, `wanted` or more, of the whole trackpad drawn over `under` at which its
    // caption (at rest or locked, not touched) still reads at minRatio on its surface: how far a
    // resting trackpad may be dimmed. 1 when no dim keeps it readable.
    static double legibleOpacity(const MacTheme& theme, const QColor& under, double wanted,
                                 double minRatio);
};

} // namespace pulcro
