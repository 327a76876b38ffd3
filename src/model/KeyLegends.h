#pragma once

#include "KeyCode.h"
#include "RowItem.h"

#include <map>
#include <vector>

namespace pulcro {

// The character legends of the keyboard layout the session types with: for a key code, a
// capital letter, or what the key gives alone and with shift. Only the character keys of a
// drawing take them: letters, digits and punctuation below the top row. The other keys keep
// their own legends, and so does a character key the table has nothing for.
class KeyLegends {
public:
    void set(KeyCode code, KeyDisplay display) { legends_[code] = std::move(display); }
    // The legend for that key code, or null.
    const KeyDisplay* find(KeyCode code) const;
    bool empty() const { return legends_.empty(); }
    std::size_t size() const { return legends_.size(); }

    // The rows with every character key's legend replaced by this table's.
    std::vector<KeyboardRow> appliedTo(const std::vector<KeyboardRow>& rows) const;

    bool operator==(const KeyLegends&) const = default;

private:
    std::map<KeyCode, KeyDisplay> legends_;
};

} // namespace pulcro
