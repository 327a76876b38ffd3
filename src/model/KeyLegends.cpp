#include "KeyLegends.h"

namespace pulcro {

const KeyDisplay* KeyLegends::find(KeyCode code) const {
    const auto it = legends_.find(code);
    return it == legends_.end() ? nullptr : &it->second;
}

std::vector<KeyboardRow> KeyLegends::appliedTo(const std::vector<KeyboardRow>& rows) const {
    std::vector<KeyboardRow> out = rows;
    // The top row (escape, function keys, Touch ID) has no character keys.
    for (std::size_t r = 1; r < out.size(); ++r) {
        for (RowItem& item : out[r]) {
            if (!item.isKey())
                continue;
            const KeyDisplay::Kind kind = item.key.display.kind;
            if (kind != KeyDisplay::Kind::letter && kind != KeyDisplay::Kind::textWithSecondary)
                continue;
            if (const KeyDisplay* legend = find(item.key.keyCode))
                item.key.display = *legend;
        }
    }
    return out;
}

} // namespace pulcro
