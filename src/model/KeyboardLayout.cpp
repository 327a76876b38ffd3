#include "KeyboardLayout.h"

namespace pulcro {

namespace {
void collect(const KeyboardRow& row, KeyCodeSet& out) {
    for (const RowItem& item : row) {
        if (item.isKey() && item.key.keyCode != kNoKeyCode)
            out.insert(item.key.keyCode);
    }
}
} // namespace

KeyCodeSet KeyboardLayout::allKeyCodes() const {
    KeyCodeSet out;
    for (const KeyboardRow& row : rows())
        collect(row, out);
    return out;
}

KeyCodeSet KeyboardLayout::topRowKeyCodes() const {
    KeyCodeSet out;
    if (!rows().empty())
        collect(rows().front(), out);
    return out;
}

KeyCode KeyboardLayout::keyForMediaCode(KeyCode mediaCode) const {
    for (const MediaKey& m : mediaKeys()) {
        if (m.mediaCode == mediaCode)
            return m.key;
    }
    return kNoKeyCode;
}

} // namespace pulcro
