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
};

} // namespace pulcro
