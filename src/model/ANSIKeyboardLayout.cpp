#include "ANSIKeyboardLayout.h"

namespace pulcro {

namespace {

RowItem key(KeyCode code, KeyDisplay display, double width, bool modifier) {
    return RowItem::makeKey(KeySpec{code, std::move(display), width, modifier});
}
RowItem gap(double units) {
    return RowItem::makeGap(units);
}

using D = KeyDisplay;

std::vector<KeyboardRow> buildRows() {
    std::vector<KeyboardRow> rows;

    rows.push_back({
        key(53, D::text("esc"), 1.0, true),
        key(122, D::symbol("sun.min"), 1.0, false),
        key(120, D::symbol("sun.max"), 1.0, false),
        key(99, D::symbol("rectangle.3.offgrid"), 1.0, false),
        key(118, D::symbol("square.grid.3x3"), 1.0, false),
        gap(0.35),
        key(96, D::symbol("light.min"), 1.0, false),
        key(97, D::symbol("light.max"), 1.0, false),
        key(98, D::symbol("backward.end.fill"), 1.0, false),
        key(100, D::symbol("playpause.fill"), 1.0, false),
        gap(0.35),
        key(101, D::symbol("forward.end.fill"), 1.0, false),
        key(109, D::symbol("speaker.slash.fill"), 1.0, false),
        key(103, D::symbol("speaker.wave.1.fill"), 1.0, false),
        key(111, D::symbol("speaker.wave.3.fill"), 1.0, false),
        gap(0.35),
        key(kTouchIdKeyCode, D::symbol("touchid"), 1.0, true),
    });

    rows.push_back({
        key(50, D::textWithSecondary("`", "~"), 1.0, false),
        key(18, D::textWithSecondary("1", "!"), 1.0, false),
        key(19, D::textWithSecondary("2", "@"), 1.0, false),
        key(20, D::textWithSecondary("3", "#"), 1.0, false),
        key(21, D::textWithSecondary("4", "$"), 1.0, false),
        key(23, D::textWithSecondary("5", "%"), 1.0, false),
        key(22, D::textWithSecondary("6", "^"), 1.0, false),
        key(26, D::textWithSecondary("7", "&"), 1.0, false),
        key(28, D::textWithSecondary("8", "*"), 1.0, false),
        key(25, D::textWithSecondary("9", "("), 1.0, false),
        key(29, D::textWithSecondary("0", ")"), 1.0, false),
        key(27, D::textWithSecondary("-", "_"), 1.0, false),
        key(24, D::textWithSecondary("=", "+"), 1.0, false),
        key(51, D::symbol("delete.backward.fill"), 1.5, true),
    });

    KeyboardRow row3{key(48, D::text("tab"), 1.5, true)};
    const KeyCode qwerty[] = {12, 13, 14, 15, 17, 16, 32, 34, 31, 35};
    const char* qwertyLegends[] = {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P"};
    for (int i = 0; i < 10; ++i)
        row3.push_back(key(qwerty[i], D::letter(qwertyLegends[i]), 1.0, false));
    row3.push_back(key(33, D::textWithSecondary("[", "{"), 1.0, false));
    row3.push_back(key(30, D::textWithSecondary("]", "}"), 1.0, false));
    row3.push_back(key(42, D::textWithSecondary("\\", "|"), 1.5, true));
    rows.push_back(std::move(row3));

    KeyboardRow row4{key(57, D::text("caps\nlock"), 1.75, true)};
    const KeyCode home[] = {0, 1, 2, 3, 5, 4, 38, 40, 37};
    const char* homeLegends[] = {"A", "S", "D", "F", "G", "H", "J", "K", "L"};
    for (int i = 0; i < 9; ++i)
        row4.push_back(key(home[i], D::letter(homeLegends[i]), 1.0, false));
    row4.push_back(key(41, D::textWithSecondary(";", ":"), 1.0, false));
    row4.push_back(key(39, D::textWithSecondary("'", "\""), 1.0, false));
    row4.push_back(key(36, D::symbol("return.left"), 2.25, true));
    rows.push_back(std::move(row4));

    KeyboardRow row5{key(56, D::symbol("shift.fill"), 2.35, true)};
    const KeyCode bottom[] = {6, 7, 8, 9, 11, 45, 46};
    const char* bottomLegends[] = {"Z", "X", "C", "V", "B", "N", "M"};
    for (int i = 0; i < 7; ++i)
        row5.push_back(key(bottom[i], D::letter(bottomLegends[i]), 1.0, false));
    row5.push_back(key(43, D::textWithSecondary(",", "<"), 1.0, false));
    row5.push_back(key(47, D::textWithSecondary(".", ">"), 1.0, false));
    row5.push_back(key(44, D::textWithSecondary("/", "?"), 1.0, false));
    row5.push_back(key(60, D::symbol("shift.fill"), 2.65, true));
    rows.push_back(std::move(row5));

    rows.push_back({
        key(63, D::text("fn"), 1.25, true),
        key(59, D::text("\u2303"), 1.25, true),
        key(58, D::text("\u2325"), 1.25, true),
        key(55, D::symbol("command"), 1.5, true),
        key(49, D::none(), 5.5, false),
        key(54, D::symbol("command"), 1.5, true),
        key(61, D::text("\u2325"), 1.25, true),
        key(123, D::symbol("arrow.left"), 1.0, true),
        key(126, D::symbol("arrow.up"), 0.75, true),
        key(125, D::symbol("arrow.down"), 0.75, true),
        key(124, D::symbol("arrow.right"), 1.0, true),
    });

    return rows;
}

} // namespace

const std::vector<KeyboardRow>& ANSIKeyboardLayout::rows() const {
    static const std::vector<KeyboardRow> table = buildRows();
    return table;
}

} // namespace pulcro
