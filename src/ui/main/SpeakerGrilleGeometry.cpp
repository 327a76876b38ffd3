#include "SpeakerGrilleGeometry.h"

#include <algorithm>
#include <cmath>

namespace pulcro::speaker_grille {

int rowCount(double h) {
    return std::max(1, int(std::floor((h + 4) / 11)));
}

std::vector<QRectF> slotRects(double w, double h) {
    const int n = rowCount(h);
    const double x0 = (w - 11.5) / 2;
    const double y0 = (h - (n * 7 + (n - 1) * 4)) / 2;
    std::vector<QRectF> out;
    out.reserve(std::size_t(n) * 3);
    for (int row = 0; row < n; ++row) {
        for (int col = 0; col < 3; ++col)
            out.emplace_back(x0 + col * 5, y0 + row * 11, kSlotWidth, kSlotHeight);
    }
    return out;
}

} // namespace pulcro::speaker_grille
