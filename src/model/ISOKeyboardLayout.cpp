#include "ISOKeyboardLayout.h"

#include "ANSIKeyboardLayout.h"

namespace pulcro {

namespace {

using D = KeyDisplay;

RowItem key(KeyCode code, KeyDisplay display, double width, bool modifier) {
    return RowItem::makeKey(KeySpec{code, std::move(display), width, modifier});
}

std::vector<KeyboardRow> buildRows(bool exchanged) {
    const ISOKeyboardLayout layout(exchanged);
    std::vector<KeyboardRow> rows = ANSIKeyboardLayout().rows();
    KeyboardRow& numbers = rows[1];
    KeyboardRow& upper = rows[2];
    KeyboardRow& home = rows[3];
    KeyboardRow& lower = rows[4];

    numbers.front() =
        key(layout.keyLeftOfOne(), D::textWithSecondary("\u00a7", "\u00b1"), 1.0, false);

    // Return's top where ANSI has backslash (same width); backslash beside Return's lower part.
    const KeySpec backslash = upper.back().key;
    const KeySpec ret = home.back().key;
    upper.back() = key(KEY_ENTER, ret.display, backslash.widthUnits, true);
    home.back() = key(KEY_BACKSLASH, backslash.display, 1.0, backslash.isModifier);
    home.push_back(RowItem::makeLowerPart(ret.widthUnits - 1.0));

    // The left shift gives a key's width to the extra key beside it.
    lower.front().key.widthUnits -= 1.0;
    lower.insert(lower.begin() + 1,
                 key(layout.keyBesideLeftShift(), D::textWithSecondary("`", "~"), 1.0, false));
    return rows;
}

} // namespace

const std::vector<KeyboardRow>& ISOKeyboardLayout::rows() const {
    static const std::vector<KeyboardRow> exchanged = buildRows(true);
    static const std::vector<KeyboardRow> asReported = buildRows(false);
    return exchanged_ ? exchanged : asReported;
}

std::span<const MediaKey> ISOKeyboardLayout::mediaKeys() const {
    return ANSIKeyboardLayout().mediaKeys();
}

} // namespace pulcro
