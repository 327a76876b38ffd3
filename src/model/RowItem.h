#pragma once

#include "KeySpec.h"

#include <vector>

namespace pulcro {

// One item of a keyboard row: a key, an empty gap of some width units, or the lower part of a
// tall key (the Return of ISO and JIS keyboards): that part belongs to the last key of the row
// above, takes its width in this row as a gap would, and is drawn as one key with it.
struct RowItem {
    enum class Kind { key, gap, lowerPart };

    Kind kind = Kind::gap;
    KeySpec key;           // valid when kind == key
    double gapUnits = 0.0; // valid when kind == gap or lowerPart

    static RowItem makeKey(KeySpec spec) { return {Kind::key, std::move(spec), 0.0}; }
    static RowItem makeGap(double units) { return {Kind::gap, {}, units}; }
    static RowItem makeLowerPart(double units) { return {Kind::lowerPart, {}, units}; }

    bool isKey() const { return kind == Kind::key; }
    bool isLowerPart() const { return kind == Kind::lowerPart; }
    // Width in units, whichever kind.
    double units() const { return isKey() ? key.widthUnits : gapUnits; }
};

using KeyboardRow = std::vector<RowItem>;

} // namespace pulcro
