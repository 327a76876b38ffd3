#pragma once

#include "KeyCodeSet.h"
#include "RowItem.h"

#include <string>
#include <vector>

namespace pulcro {

// A keyboard that Pulcro tracks and draws. Pure reads, callable from any thread.
class KeyboardLayout {
public:
    virtual ~KeyboardLayout() = default;

    virtual std::string displayName() const = 0;
    virtual std::string modelID() const = 0;
    // Rows in drawing order, top (function) row first; items left to right.
    virtual const std::vector<KeyboardRow>& rows() const = 0;

    // Key codes of every key item of all rows (gaps and kNoKeyCode skipped).
    KeyCodeSet allKeyCodes() const;
    // Key codes of the key items of the first row.
    KeyCodeSet topRowKeyCodes() const;
};

} // namespace pulcro
