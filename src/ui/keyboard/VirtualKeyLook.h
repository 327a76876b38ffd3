#pragma once

#include "appearance/MacKeyboardStyle.h"

#include <QColor>
#include <QList>

namespace pulcro {

// How one key is drawn in a state: every colour, the shadow, the opacity, the badge and the
// legend sizes.
struct VirtualKeyLook {
    QColor face;       // top of the face gradient
    QColor faceBottom; // the same at opacity 0.84
    QColor legend;
    QColor secondaryLegend;
    QColor border; // 0.5 wide, inside the edge
    QColor shadow;
    double shadowRadius = 0;
    double shadowOffsetY = 0;
    double opacity = 1;
    // A hardware-only key's face: flat, without a shadow, its border dashed and drawn in the
    // legend's colour, so it stays apart from the others when it is hardly dimmed; its words
    // and symbols are drawn at full ink.
    bool outlined = false;
    bool showsBadge = false; // the hardware-only bolt
    QColor badge;
    // Legend sizes by kind, from the key's height.
    double letterSize = 13;   // letter, medium
    double textSize = 9;      // text, regular, at textOpacity
    double symbolSize = 11;   // symbol, at symbolOpacity
    double secondarySize = 8; // the shifted character, top left
    double primarySize = 11;  // the unshifted character, bottom left, medium
    double textOpacity = 0.8;
    double symbolOpacity = 0.85;

    // How far a hardware-only key is dimmed at most, within the keyboard's own opacity.
    static constexpr double kHardwareOnlyOpacity = 0.55;

    // The look of a key of that style and state, `height` high; `green` is the desktop's green.
    // A hardware-only key that is not cleaned is drawn at `hardwareOpacity`.
    static VirtualKeyLook of(MacKeyboardStyle style, bool cleaned, bool hardwareOnly, bool modifier,
                             double height, const QColor& green,
                             double hardwareOpacity = kHardwareOnlyOpacity);

    // The look `progress` (0..1, already eased) of the way from `from` to `to`: the colours and
    // the opacity blend; the shadow's reach, the badge and the legend sizes are those of `to`
    // at once, as they never animate.
    static VirtualKeyLook between(const VirtualKeyLook& from, const VirtualKeyLook& to,
                                  double progress);

    // The opacity, `wanted` or more, of the whole keyboard drawn over `under` at which every
    // legend of a key that is not hardware-only (cleaned or not, modifier or not, anywhere on
    // its face's gradient) still reads at minRatio: how far a resting keyboard may be dimmed.
    // 1 when no dim keeps them readable.
    static double legibleOpacity(MacKeyboardStyle style, const QColor& under, double wanted,
                                 double minRatio);
    // The same for a hardware-only key that is not cleaned, drawn at its own opacity within a
    // keyboard at `keyboardOpacity`: the opacity, `wanted` or more, at which its legends still
    // read at minRatio; 1 when none does.
    static double legibleHardwareOnlyOpacity(MacKeyboardStyle style, const QColor& under,
                                             double keyboardOpacity, double wanted,
                                             double minRatio);

    // How long a change of state takes, and its curve (ease in and out).
    static constexpr int kChangeMilliseconds = 250;
    static double eased(double linearProgress);
};

} // namespace pulcro
