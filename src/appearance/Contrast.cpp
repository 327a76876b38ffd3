/*
 * Measures how well one colour reads on another and adjusts colours until they reach a required
 * contrast. ratio flattens translucent colours with over and compares luminances; worstRatio takes
 * the minimum over a list. readableOn changes the ink for fixed backgrounds, while fillUnder
 * changes the fill beneath a fixed label. Both move in small steps and return the first candidate
 * that passes, which keeps the result near the requested colour.
 */
#include "Contrast.h"

#include <algorithm>
#include <cmath>

namespace pulcro::contrast {

namespace {

double linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The argument order does not matter. The 0.05 terms keep the divisor above zero: white against
// black gives 1.05 / 0.05 = 21.
double ratioOfOpaque(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Above this luminance black reads better than white.
constexpr double kMiddleLuminance = 0.179;

// Qt reports a negative hue for greys, which fromHslF would reject, so 0 stands in; at zero
// saturation the hue has no effect.
QColor withLightness(const QColor& c, double lightness, double alpha) {
    const QColor hsl = c.toHsl();
    return QColor::fromHslF(hsl.hslHueF() < 0 ? 0 : hsl.hslHueF(), hsl.hslSaturationF(),
                            float(std::clamp(lightness, 0.0, 1.0)), float(alpha));
}

} // namespace

double relativeLuminance(const QColor& color) {
    const QColor c = color.toRgb();
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

QColor over(const QColor& ink, const QColor& background) {
    const QColor i = ink.toRgb();
    const QColor b = background.toRgb();
    const double a = i.alphaF();
    return QColor::fromRgbF(float(i.redF() * a + b.redF() * (1 - a)),
                            float(i.greenF() * a + b.greenF() * (1 - a)),
                            float(i.blueF() * a + b.blueF() * (1 - a)));
}

// A translucent background is first flattened onto black, because over ignores the background's
// alpha.
double ratio(const QColor& ink, const QColor& background) {
    const QColor bg = over(background, QColor(Qt::black)).toRgb();
    return ratioOfOpaque(over(ink, bg), bg);
}

// An empty list yields 21, the highest possible ratio.
double worstRatio(const QColor& ink, const QList<QColor>& backgrounds) {
    double worst = 21;
    for (const QColor& b : backgrounds)
        worst = std::min(worst, ratio(ink, b));
    return worst;
}

QColor readableOn(const QColor& ink, const QList<QColor>& backgrounds, double minRatio) {
    if (backgrounds.isEmpty() || worstRatio(ink, backgrounds) >= minRatio)
        return ink;
    QColor c = ink.toRgb();
    // Raises alpha in steps of 0.05, keeping the colour itself; an opaque ink skips this loop.
    for (double a = c.alphaF(); a < 1.0; a += 0.05) {
        c.setAlphaF(float(std::min(1.0, a)));
        if (worstRatio(c, backgrounds) >= minRatio)
            return c;
    }
    c.setAlphaF(1);
    double mean = 0;
    for (const QColor& b : backgrounds)
        mean += relativeLuminance(b);
    mean /= backgrounds.size();
    // Darker on light backgrounds, lighter on dark ones; near the middle only one of the two
    // may get there, so the other is tried too, and the better of the ends is the last resort.
    const bool darkenFirst = mean > kMiddleLuminance;
    const double start = c.toHsl().lightnessF();
    for (bool darken : {darkenFirst, !darkenFirst}) {
        for (int step = 1; step <= 100; ++step) {
            const double l = darken ? start - step * 0.01 : start + step * 0.01;
            const QColor v = withLightness(c, l, 1);
            if (worstRatio(v, backgrounds) >= minRatio)
                return v.toRgb();
            // The clamped end, 0 or 1, has already been tested here, so further steps would repeat
            // it.
            if (l <= 0 || l >= 1)
                break;
        }
    }
    const QColor black(Qt::black), white(Qt::white);
    return worstRatio(black, backgrounds) >= worstRatio(white, backgrounds) ? black : white;
}

QColor fillUnder(const QColor& tint, const QColor& label, double minRatio) {
    const QColor fill = tint.toRgb();
    if (ratio(label, fill) >= minRatio)
        return fill;
    // The label is judged as it looks on the fill: white has luminance 1, above 0.179, so the fill
    // is darkened.
    const bool darken = relativeLuminance(over(label, fill)) > kMiddleLuminance;
    const double start = fill.toHsl().lightnessF();
    for (int step = 1; step <= 100; ++step) {
        const double l = darken ? start - step * 0.01 : start + step * 0.01;
        const QColor v = withLightness(fill, l, fill.alphaF());
        if (ratio(label, v) >= minRatio)
            return v.toRgb();
        if (l <= 0 || l >= 1)
            break;
    }
    return darken ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace pulcro::contrast
