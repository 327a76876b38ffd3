#pragma once

#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QRectF>

#include <vector>

class QPainter;

namespace pulcro {

// The soft shadow (or glow) under a key of one reach: four stacked translucent rings growing out
// to `blur` around the rounded face, offset by `offsetY`. It is made once as a small image of how
// many rings cover each pixel, and stretched to every key like a nine-patch (the rings are straight
// between their corners); each colour gets a tinted copy of it, kept while it is in use.
class KeyShadow {
public:
    static constexpr int kLayers = 4;

    KeyShadow(double cornerRadius, double blur, double offsetY);

    double blur() const { return blur_; }
    double offsetY() const { return offsetY_; }
    // How far the shadow reaches past a face on each side.
    QMarginsF reach() const;
    // The rings covering each pixel, over kLayers (0..1), for the reference face.
    const QImage& coverage() const { return coverage_; }
    // The reference face inside coverage().
    QRectF referenceFace() const;

    // Draws the shadow of `face` in `color` (each ring at a quarter of its alpha).
    void draw(QPainter& painter, const QRectF& face, const QColor& color);
    // The tinted image for `color`: premultiplied, alpha 1 - (1 - a/4)^rings per pixel.
    QImage tinted(const QColor& color) const;

private:
    double radius_;
    double blur_;
    double offsetY_;
    int pad_ = 0;                // image border around the reference face
    int slice_ = 0;              // width of the corner slices
    bool middleIsClear_ = false; // no ring reaches the middle slice
    QImage coverage_;
    std::vector<std::pair<QRgb, QImage>> tints_; // the few colours in use
};

} // namespace pulcro
