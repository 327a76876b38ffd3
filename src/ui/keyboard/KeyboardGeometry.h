#pragma once

#include <vector>

namespace pulcro {

// The spacing of the drawn keyboard. The main window uses the defaults.
struct KeyboardMetrics {
    double fnRowHeight = 28;
    double rowHeight = 40;
    double rowSpacing = 5;
    double keySpacing = 5;
};

namespace keyboard_geometry {

// Fixed height: the function row plus the other rows, rowSpacing apart.
double height(int rowCount, const KeyboardMetrics& metrics);
// Height of row `index` (the first is the function row).
double rowHeight(int index, const KeyboardMetrics& metrics);
// Top of row `index`.
double rowTop(int index, const KeyboardMetrics& metrics);
// Widths of the items of one row offered `width`: each gets its share of the width left after
// the gaps between items, by its units; never negative. The row fills the width exactly.
std::vector<double> itemWidths(const std::vector<double>& units, double width, double keySpacing);
// Legend size k scaled to a key `height` high (k is for a 40-high key), never below 7.
double legendSize(double height, double k);

} // namespace keyboard_geometry
} // namespace pulcro
