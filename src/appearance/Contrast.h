#pragma once

#include <QColor>
#include <QList>

namespace pulcro::contrast {

// WCAG 2 thresholds: body text, and large text (24 px, or bold from 18.66 px) and the edges of
// controls such as a focus ring.
inline constexpr double kText = 4.5;
inline constexpr double kLargeText = 3.0;

// Relative luminance of an opaque sRGB colour (its alpha is ignored).
double relativeLuminance(const QColor& color);
// ink drawn over an opaque background (source over), opaque.
QColor over(const QColor& ink, const QColor& background);
// The contrast ratio, 1 to 21, of ink (translucent or not) drawn over an opaque background.
double ratio(const QColor& ink, const QColor& background);
// The lowest ratio of ink over any of the backgrounds.
double worstRatio(const QColor& ink, const QList<QColor>& backgrounds);

// ink itself when it reads at minRatio on every background; otherwise the first that does of:
// ink made more opaque, then ink at full opacity made darker (on light backgrounds) or lighter
// (on dark ones; the other way when that cannot get there) with its hue and saturation kept;
// black or white, whichever reads better, as the last resort.
QColor readableOn(const QColor& ink, const QList<QColor>& backgrounds, double minRatio);
// A fill for a label in that colour: the tint itself when the label reads on it at minRatio,
// otherwise the tint darkened (or lightened for a dark label) with its hue kept until it does.
QColor fillUnder(const QColor& tint, const QColor& label, double minRatio);

} // namespace pulcro::contrast
