#include "KeyShadow.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

namespace pulcro {

namespace {
constexpr std::size_t kMaxTints = 6;

QPainterPath roundedRect(const QRectF& r, double radius) {
    QPainterPath path;
    if (radius > 0)
        path.addRoundedRect(r, radius, radius);
    else
        path.addRect(r);
    return path;
}
} // namespace

KeyShadow::KeyShadow(double cornerRadius, double blur, double offsetY)
    : radius_(cornerRadius), blur_(blur), offsetY_(offsetY) {
    const double inset = cornerRadius + std::abs(offsetY); // where every ring's hole begins
    pad_ = int(std::ceil(blur + std::abs(offsetY))) + 1;
    const int face = 2 * int(std::ceil(inset)) + 4; // two straight pixels in the middle
    slice_ = pad_ + int(std::ceil(inset)) + 1;
    coverage_ = QImage(face + 2 * pad_, face + 2 * pad_, QImage::Format_ARGB32_Premultiplied);
    coverage_.fill(Qt::transparent);

    QPainter p(&coverage_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setCompositionMode(QPainter::CompositionMode_Plus); // counts the rings over each pixel
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgbF(1, 1, 1, 1.0f / kLayers));
    const QRectF ref = referenceFace();
    for (int i = 0; i < kLayers; ++i) {
        const double spread = blur * (i + 1) / kLayers;
        const QRectF outer = ref.adjusted(-spread, -spread, spread, spread).translated(0, offsetY);
        const double outerRadius = cornerRadius + spread;
        const double border = std::min(spread + cornerRadius + std::abs(offsetY),
                                       std::min(outer.width(), outer.height()) / 2);
        QPainterPath ring = roundedRect(outer, outerRadius);
        ring.addPath(roundedRect(outer.adjusted(border, border, -border, -border),
                                 std::max(0.0, outerRadius - border)));
        ring.setFillRule(Qt::OddEvenFill);
        p.drawPath(ring);
    }
    p.end();

    middleIsClear_ = true;
    for (int y = slice_; y < coverage_.height() - slice_ && middleIsClear_; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(coverage_.constScanLine(y));
        for (int x = slice_; x < coverage_.width() - slice_; ++x) {
            if (qAlpha(line[x]) != 0) {
                middleIsClear_ = false;
                break;
            }
        }
    }
}

QMarginsF KeyShadow::reach() const {
    return {blur_, blur_ - offsetY_, blur_, blur_ + offsetY_};
}

QRectF KeyShadow::referenceFace() const {
    return QRectF(pad_, pad_, coverage_.width() - 2 * pad_, coverage_.height() - 2 * pad_);
}

QImage KeyShadow::tinted(const QColor& color) const {
    // One ring of alpha a/4 over another composes to 1 - (1 - a/4)^n after n rings.
    const double layerAlpha = color.alphaF() / kLayers;
    std::array<double, 256> alphaOf{};
    for (int v = 0; v < 256; ++v)
        alphaOf[std::size_t(v)] = 1.0 - std::pow(1.0 - layerAlpha, v / 255.0 * kLayers);
    QImage out(coverage_.size(), QImage::Format_ARGB32_Premultiplied);
    const double r = color.redF(), g = color.greenF(), b = color.blueF();
    for (int y = 0; y < coverage_.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(coverage_.constScanLine(y));
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < coverage_.width(); ++x) {
            const double a = alphaOf[std::size_t(qAlpha(in[x]))];
            dst[x] = qRgba(int(std::lround(r * a * 255)), int(std::lround(g * a * 255)),
                           int(std::lround(b * a * 255)), int(std::lround(a * 255)));
        }
    }
    return out;
}

void KeyShadow::draw(QPainter& painter, const QRectF& face, const QColor& color) {
    if (color.alpha() == 0 || blur_ <= 0)
        return;
    const QRgb key = color.rgba();
    auto it =
        std::find_if(tints_.begin(), tints_.end(), [key](const auto& t) { return t.first == key; });
    if (it == tints_.end()) {
        if (tints_.size() >= kMaxTints) // a colour animation passes through many: keep the last few
            tints_.erase(tints_.begin());
        tints_.emplace_back(key, tinted(color));
        it = tints_.end() - 1;
    }
    const QImage& img = it->second;

    const QRectF target = face.adjusted(-pad_, -pad_, pad_, pad_);
    const double s = slice_;
    const double iw = img.width(), ih = img.height();
    if (target.width() < 2 * s || target.height() < 2 * s) {
        painter.drawImage(target, img);
        return;
    }
    // Where a pixel of the image is a pixel of the device (no scaling, no rotation), the slices
    // start on whole pixels: the corners are then copied as they are and the edges stretched
    // without filtering, which is what filtering a straight edge along itself gives. The shadow
    // moves by under half a pixel; the face and its legend stay where they are.
    const QTransform device = painter.deviceTransform();
    const bool whole = device.type() <= QTransform::TxTranslate;
    const auto snap = [whole](double v, double shift) {
        return whole ? std::round(v + shift) - shift : v;
    };
    const double dx = device.dx(), dy = device.dy();
    const double left = snap(target.left(), dx), top = snap(target.top(), dy);
    const double right = snap(target.right(), dx), bottom = snap(target.bottom(), dy);
    const double xs[] = {left, left + s, right - s, right};
    const double ys[] = {top, top + s, bottom - s, bottom};
    const double us[] = {0, s, iw - s, iw};
    const double vs[] = {0, s, ih - s, ih};
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    if (whole && smooth)
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Nine slices: corners as they are, edges stretched along them, the middle both ways (where
    // the rings leave it empty, as under every face, it is not drawn at all).
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && middleIsClear_)
                continue;
            const QRectF to(QPointF(xs[col], ys[row]), QPointF(xs[col + 1], ys[row + 1]));
            const QRectF from(QPointF(us[col], vs[row]), QPointF(us[col + 1], vs[row + 1]));
            if (to.width() > 0 && to.height() > 0)
                painter.drawImage(to, img, from);
        }
    }
    if (whole && smooth)
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

} // namespace pulcro
