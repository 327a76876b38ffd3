#include "JISKeyboardLayout.h"

#include "ANSIKeyboardLayout.h"

namespace pulcro {

namespace {

using D = KeyDisplay;

RowItem key(KeyCode code, KeyDisplay display, double width, bool modifier) {
    return RowItem::makeKey(KeySpec{code, std::move(display), width, modifier});
}

std::vector<KeyboardRow> buildRows() {
    const std::vector<KeyboardRow>& ansi = ANSIKeyboardLayout().rows();
    std::vector<KeyboardRow> rows;
    rows.push_back(ansi[0]); // the same top row

    // The shifted characters are those printed on Apple's JIS keys.
    KeyboardRow numbers;
    const KeyCode digits[] = {KEY_1, KEY_2, KEY_3, KEY_4,     KEY_5,     KEY_6,  KEY_7,
                              KEY_8, KEY_9, KEY_0, KEY_MINUS, KEY_EQUAL, KEY_YEN};
    const char* legends[][2] = {{"1", "!"}, {"2", "\""}, {"3", "#"},     {"4", "$"}, {"5", "%"},
                                {"6", "&"}, {"7", "'"},  {"8", "("},     {"9", ")"}, {"0", ""},
                                {"-", "="}, {"^", "~"},  {"\u00a5", "|"}};
    for (int i = 0; i < 13; ++i)
        numbers.push_back(
            key(digits[i], D::textWithSecondary(legends[i][0], legends[i][1]), 1.0, false));
    numbers.push_back(ansi[1].back()); // delete
    rows.push_back(std::move(numbers));

    KeyboardRow upper = ansi[2];
    upper[11] = key(KEY_LEFTBRACE, D::textWithSecondary("@", "`"), 1.0, false);
    upper[12] = key(KEY_RIGHTBRACE, D::textWithSecondary("[", "{"), 1.0, false);
    const KeySpec ret = ansi[3].back().key;
    upper[13] = key(KEY_ENTER, ret.display, upper[13].key.widthUnits, true);
    rows.push_back(std::move(upper));

    KeyboardRow home = ansi[3];
    home.front() = key(KEY_LEFTCTRL, D::text("control"), home.front().key.widthUnits, true);
    home[10] = key(KEY_SEMICOLON, D::textWithSecondary(";", "+"), 1.0, false);
    home[11] = key(KEY_APOSTROPHE, D::textWithSecondary(":", "*"), 1.0, false);
    home[12] = key(KEY_BACKSLASH, D::textWithSecondary("]", "}"), 1.0, false);
    home.push_back(RowItem::makeLowerPart(ret.widthUnits - 1.0));
    rows.push_back(std::move(home));

    // "ろ" takes a key's width from the right shift.
    KeyboardRow lower = ansi[4];
    lower.back().key.widthUnits -= 1.0;
    lower.insert(lower.end() - 1, key(KEY_RO, D::textWithSecondary("\\", "_"), 1.0, false));
    rows.push_back(std::move(lower));

    const KeyboardRow& bottom = ansi[5];
    rows.push_back({
        key(KEY_CAPSLOCK, D::text("caps"), 1.25, true),
        bottom[2],                                           // option
        bottom[3],                                           // command
        key(KEY_HANJA, D::text("\u82f1\u6570"), 1.25, true), // 英数
        key(KEY_SPACE, D::none(), 4.25, false),
        key(KEY_HANGEUL, D::text("\u304b\u306a"), 1.25, true), // かな
        bottom[5],                                             // command
        key(kFnKeyCode, D::text("fn"), 1.25, true),
        bottom[7], // the arrows
        bottom[8],
        bottom[9],
        bottom[10],
    });
    return rows;
}

} // namespace

const std::vector<KeyboardRow>& JISKeyboardLayout::rows() const {
    static const std::vector<KeyboardRow> table = buildRows();
    return table;
}

std::span<const MediaKey> JISKeyboardLayout::mediaKeys() const {
    return ANSIKeyboardLayout().mediaKeys();
}

} // namespace pulcro
