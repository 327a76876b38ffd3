#pragma once

#include "KeyCodeSet.h"
#include "RowItem.h"

#include <span>
#include <string>
#include <vector>

namespace pulcro {

// A media action the top row sends in place of one of its keys (the fn-key mode decides which
// of the two a key sends), and the layout key that sent it.
struct MediaKey {
    KeyCode mediaCode;
    KeyCode key;
};

// A keyboard that Pulcro tracks and draws. Pure reads, callable from any thread.
class KeyboardLayout {
public:
    virtual ~KeyboardLayout() = default;

    virtual std::string displayName() const = 0;
    virtual std::string modelID() const = 0;
    // Rows in drawing order, top (function) row first; items left to right.
    virtual const std::vector<KeyboardRow>& rows() const = 0;
    // The media actions of the top row.
    virtual std::span<const MediaKey> mediaKeys() const = 0;

    // Key codes of every key item of all rows (gaps and kNoKeyCode skipped).
    KeyCodeSet allKeyCodes() const;
    // Key codes of the key items of the first row.
    KeyCodeSet topRowKeyCodes() const;
    // The layout key that sends this media action; kNoKeyCode when none does.
    KeyCode keyForMediaCode(KeyCode mediaCode) const;
};

} // namespace pulcro
