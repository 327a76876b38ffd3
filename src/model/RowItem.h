#pragma once

#include "KeySpec.h"

#include <vector>

namespace pulcro {

// One item of a keyboard row: a key, or an empty gap of some width units.
struct RowItem {
    enum class Kind { key, gap };

    Kind kind = Kind::gap;
    KeySpec key;           // valid when kind == key
    double gapUnits = 0.0; // valid when kind == gap

    static RowItem makeKey(KeySpec spec) { return {Kind::key, std::move(spec), 0.0}; }
    static RowItem makeGap(double units) { return {Kind::gap, {}, units}; }

    bool isKey() const { return kind == Kind::key; }
    // Width in units, whichever kind.
    double units() const { return isKey() ? key.widthUnits : gapUnits; }
};

using KeyboardRow = std::vector<RowItem>;

} // namespace pulcro
