#pragma once

#include <QRectF>

#include <vector>

namespace pulcro::speaker_grille {

// The slots of a speaker grille w wide and h high: three columns of 1.5 × 7 slots, rows every
// 11, the block centred both ways; at least one row.
int rowCount(double h);
std::vector<QRectF> slotRects(double w, double h);

inline constexpr double kSlotWidth = 1.5;
inline constexpr double kSlotHeight = 7;
inline constexpr double kSlotRadius = 0.75;

} // namespace pulcro::speaker_grille
