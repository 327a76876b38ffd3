#include "VirtualKeyLook.h"

#include "KeyboardGeometry.h"
#include "appearance/ColorNotation.h"
#include "appearance/Contrast.h"

#include <QEasingCurve>

#include <algorithm>

namespace pulcro {

using namespace color;

VirtualKeyLook VirtualKeyLook::of(MacKeyboardStyle style, bool cleaned, bool hardwareOnly,
                                  bool modifier, double height, const QColor& green,
                                  double hardwareOpacity) {
    const bool dark = style == MacKeyboardStyle::dark;
    VirtualKeyLook l;
    if (cleaned)
        l.face = rgb(0.08, 0.28, 0.14);
    else if (modifier)
        l.face = dark ? rgb(0.17, 0.17, 0.19) : rgb(0.84, 0.84, 0.86);
    else
        l.face = dark ? rgb(0.22, 0.22, 0.24) : rgb(0.92, 0.92, 0.94);
    l.faceBottom = withOpacity(l.face, 0.84);

    // Near white on dark keys, near black on light ones: the legends read on a resting
    // keyboard's dimmed faces too. The shifted character is as dark (or light) as the main one,
    // as on a printed key: at its small size a paler grey would not read.
    l.legend = cleaned ? grey(0.96) : (dark ? grey(0.96) : grey(0.08));
    l.secondaryLegend = cleaned ? greyAt(0.96, 0.65) : l.legend;
    l.border = cleaned ? whiteAt(0.18) : (dark ? whiteAt(0.07) : blackAt(0.12));

    if (cleaned) {
        l.shadow = withOpacity(green, 0.45);
        l.shadowRadius = 6;
        l.shadowOffsetY = 0;
    } else if (!dark) {
        l.shadow = blackAt(0.12);
        l.shadowRadius = 1.5;
        l.shadowOffsetY = 1;
    } else {
        l.shadow = clear();
        l.shadowRadius = 0;
        l.shadowOffsetY = 1;
    }

    l.outlined = hardwareOnly && !cleaned;
    if (l.outlined) {
        l.faceBottom = l.face;
        l.border = withOpacity(l.legend, 0.6);
        l.shadow = clear();
        l.shadowRadius = 0;
        // Its words and symbols at their full ink: they are dimmed with the key.
        l.textOpacity = 1;
        l.symbolOpacity = 1;
    }
    l.opacity = l.outlined ? std::clamp(hardwareOpacity, 0.0, 1.0) : 1.0;
    l.showsBadge = l.outlined && height >= 24;
    l.badge = withOpacity(l.legend, 0.35);

    l.letterSize = keyboard_geometry::legendSize(height, 13);
    l.textSize = keyboard_geometry::legendSize(height, 9);
    l.symbolSize = keyboard_geometry::legendSize(height, 11);
    l.secondarySize = keyboard_geometry::legendSize(height, 8);
    l.primarySize = keyboard_geometry::legendSize(height, 11);
    return l;
}

namespace {
QColor mix(const QColor& a, const QColor& b, double t) {
    const auto at = [t](float x, float y) { return float(x + (y - x) * t); };
    return QColor::fromRgbF(at(a.redF(), b.redF()), at(a.greenF(), b.greenF()),
                            at(a.blueF(), b.blueF()), at(a.alphaF(), b.alphaF()));
}
} // namespace

VirtualKeyLook VirtualKeyLook::between(const VirtualKeyLook& from, const VirtualKeyLook& to,
                                       double progress) {
    const double t = std::clamp(progress, 0.0, 1.0);
    if (t >= 1.0)
        return to;
    VirtualKeyLook l = to;
    l.face = mix(from.face, to.face, t);
    l.faceBottom = withOpacity(l.face, 0.84);
    l.legend = mix(from.legend, to.legend, t);
    l.secondaryLegend = mix(from.secondaryLegend, to.secondaryLegend, t);
    l.border = mix(from.border, to.border, t);
    l.shadow = mix(from.shadow, to.shadow, t);
    l.opacity = from.opacity + (to.opacity - from.opacity) * t;
    return l;
}

namespace {

// `top` drawn over `bottom`, either translucent (source over).
QColor onto(const QColor& top, const QColor& bottom) {
    const double ta = top.alphaF(), ba = bottom.alphaF();
    const double a = ta + ba * (1 - ta);
    if (a <= 0)
        return clear();
    const auto at = [&](double t, double b) { return (t * ta + b * ba * (1 - ta)) / a; };
    return QColor::fromRgbF(float(at(top.redF(), bottom.redF())),
                            float(at(top.greenF(), bottom.greenF())),
                            float(at(top.blueF(), bottom.blueF())), float(a));
}

// Whether every legend of the keys of that style that are (or are not) hardware-only, cleaned
// or not, modifier or not, anywhere on its face's gradient, reads at minRatio: each key drawn
// at `keyOpacity` (its face, then its legends, each at that opacity) and the whole keyboard at
// `keyboardOpacity` over `under`. A legend's darkest (or lightest) pixel shows `coverage` of
// its ink: the strokes of a small legend cover only part of a pixel.
bool legendsRead(MacKeyboardStyle style, bool hardwareOnly, const QColor& under, double keyOpacity,
                 double keyboardOpacity, double minRatio, double coverage = 1.0) {
    const auto drawn = [&](const QColor& c) {
        return contrast::over(withOpacity(c, keyboardOpacity), under);
    };
    for (bool cleaned : {false, true}) {
        if (hardwareOnly && cleaned)
            continue; // a cleaned key is drawn whole, hardware-only or not
        for (bool modifier : {false, true}) {
            const VirtualKeyLook l = VirtualKeyLook::of(style, cleaned, hardwareOnly, modifier, 40,
                                                        rgb(0.2, 0.78, 0.35), keyOpacity);
            const double k = l.opacity;
            for (const QColor& faceInk : {l.face, l.faceBottom}) {
                const QColor face = onto(withOpacity(faceInk, k), clear());
                QList<QColor> inks;
                for (double opacity : {1.0, l.textOpacity, l.symbolOpacity})
                    inks.append(withOpacity(l.legend, opacity * k * coverage));
                inks.append(withOpacity(l.secondaryLegend, k * coverage));
                for (const QColor& ink : inks) {
                    if (contrast::ratio(drawn(onto(ink, face)), drawn(face)) < minRatio)
                        return false;
                }
            }
        }
    }
    return true;
}

// The least opacity from `wanted` up, by hundredths, for which `reads` holds; 1 at most.
template <typename Reads> double leastReadable(double wanted, Reads reads) {
    for (int step = 0;; ++step) {
        const double k = std::min(1.0, wanted + 0.01 * step);
        if (k >= 1.0 || reads(k))
            return k;
    }
}

} // namespace

double VirtualKeyLook::legibleOpacity(MacKeyboardStyle style, const QColor& under, double wanted,
                                      double minRatio) {
    return leastReadable(
        wanted, [&](double k) { return legendsRead(style, false, under, 1.0, k, minRatio); });
}

double VirtualKeyLook::legibleHardwareOnlyOpacity(MacKeyboardStyle style, const QColor& under,
                                                  double keyboardOpacity, double wanted,
                                                  double minRatio) {
    // Measured on the drawn keys: the 9 px "esc" and the F-keys' small legends reach about two
    // thirds of their ink on their darkest pixel; a dimmed key has no margin to lose that in.
    constexpr double kSmallLegendCoverage = 0.62;
    return leastReadable(wanted, [&](double k) {
        return legendsRead(style, true, under, k, keyboardOpacity, minRatio, kSmallLegendCoverage);
    });
}

double VirtualKeyLook::eased(double linearProgress) {
    static const QEasingCurve curve(QEasingCurve::InOutQuad);
    return curve.valueForProgress(std::clamp(linearProgress, 0.0, 1.0));
}

} // namespace pulcro
