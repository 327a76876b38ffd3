/*
 * Lays the drawn keyboard out by plain arithmetic on its arguments, keeping no state. Row 0 has
 * its own height, and the later rows share one pitch of rowHeight + rowSpacing.
 */
#include "KeyboardGeometry.h"

#include <algorithm>
#include <numeric>

namespace pulcro::keyboard_geometry {

double height(int rowCount, const KeyboardMetrics& m) {
    if (rowCount <= 0)
        return 0;
    // With the default metrics six rows take 28 + 5 * (40 + 5) = 253.
    return m.fnRowHeight + (rowCount - 1) * (m.rowHeight + m.rowSpacing);
}

double rowHeight(int index, const KeyboardMetrics& m) {
    return index == 0 ? m.fnRowHeight : m.rowHeight;
}

double rowTop(int index, const KeyboardMetrics& m) {
    if (index <= 0)
        return 0;
    // With the defaults row 2 starts at 28 + 5 + 1 * 45 = 78.
    return m.fnRowHeight + m.rowSpacing + (index - 1) * (m.rowHeight + m.rowSpacing);
}

std::vector<double> itemWidths(const std::vector<double>& units, double width, double keySpacing) {
    std::vector<double> out(units.size(), 0.0);
    if (units.empty())
        return out;
    // Width 100, spacing 5 and units {1, 1, 2} leave 90, shared as 22.5, 22.5 and 45. The early
    // return for no units keeps size() - 1 from wrapping around.
    const double available = width - double(units.size() - 1) * keySpacing;
    const double total = std::accumulate(units.begin(), units.end(), 0.0);
    if (total <= 0)
        return out;
    // Gaps wider than the row make `available` negative; the clamp turns that into zero widths.
    for (std::size_t i = 0; i < units.size(); ++i)
        out[i] = std::max(0.0, available * (units[i] / total));
    return out;
}

double legendSize(double height, double k) {
    return std::max(7.0, height / 40.0 * k);
}

} // namespace pulcro::keyboard_geometry
