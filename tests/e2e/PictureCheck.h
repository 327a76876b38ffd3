#pragma once

#include <QImage>
#include <QRgb>

namespace pulcro::testing {

// A window Qt has not drawn yet shows the black root beneath; a drawn one is never mostly black.
inline bool looksDrawn(const QImage& image) {
    if (image.isNull())
        return false;
    qint64 black = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            black += (line[x] & 0xFFFFFF) == 0;
    }
    return black * 2 < static_cast<qint64>(image.width()) * image.height();
}

// The share of pixels that differ between two pictures of the same size (1 when they cannot be
// compared). Text rendering may move a few pixels between two draws of the same state.
inline double difference(const QImage& a, const QImage& b) {
    if (a.isNull() || a.size() != b.size())
        return 1.0;
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            differing += (la[x] & 0xFFFFFF) != (lb[x] & 0xFFFFFF);
    }
    return static_cast<double>(differing) / (static_cast<double>(a.width()) * a.height());
}

} // namespace pulcro::testing
