#include "VirtualKeyLook.h"

#include "KeyboardGeometry.h"
#include "appearance/ColorNotation.h"
#include "appearance/Contrast.h"

#include <QEasingCurve>

#include <algorithm>

namespace pulcro {

using namespace color;

VirtualKeyLook VirtualKeyLook::of(MacKeyboardStyle style, bool cleaned, bool hardwareOnly,
                                  bool modifier, double height, const QColor& green) {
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

    l.opacity = hardwareOnly && !cleaned ? 0.55 : 1.0;
    l.showsBadge = hardwareOnly && !cleaned && height >= 24;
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

double VirtualKeyLook::legibleOpacity(MacKeyboardStyle style, const QColor& under, double wanted,
                                      double minRatio) {
    // Every face a legend lies on, top (opaque) and bottom (at 0.84 over the well), with each
    // legend at the opacity it is drawn with.
    struct Pair {
        QColor ink; // over `face`
        QColor face;
    };
    QList<Pair> pairs;
    for (bool cleaned : {false, true}) {
        for (bool modifier : {false, true}) {
            const VirtualKeyLook l = of(style, cleaned, false, modifier, 40, rgb(0.2, 0.78, 0.35));
            for (const QColor& faceInk : {l.face, l.faceBottom}) {
                const QColor face = contrast::over(faceInk, under);
                for (double opacity : {1.0, l.textOpacity, l.symbolOpacity})
                    pairs.append({contrast::over(withOpacity(l.legend, opacity), face), face});
                pairs.append({contrast::over(l.secondaryLegend, face), face});
            }
        }
    }
    const auto readsAt = [&](double k) {
        for (const Pair& p : pairs) {
            const QColor ink = contrast::over(withOpacity(p.ink, k), under);
            const QColor face = contrast::over(withOpacity(p.face, k), under);
            if (contrast::ratio(ink, face) < minRatio)
                return false;
        }
        return true;
    };
    for (int step = 0;; ++step) {
        const double k = std::min(1.0, wanted + 0.01 * step);
        if (k >= 1.0 || readsAt(k))
            return k;
    }
}

double VirtualKeyLook::eased(double linearProgress) {
    static const QEasingCurve curve(QEasingCurve::InOutQuad);
    return curve.valueForProgress(std::clamp(linearProgress, 0.0, 1.0));
}

} // namespace pulcro
