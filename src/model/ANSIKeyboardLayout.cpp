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
        key(KEY_ESC, D::text("esc"), 1.0, true),
        key(KEY_F1, D::symbol("sun.min"), 1.0, false),
        key(KEY_F2, D::symbol("sun.max"), 1.0, false),
        key(KEY_F3, D::symbol("rectangle.3.offgrid"), 1.0, false),
        key(KEY_F4, D::symbol("square.grid.3x3"), 1.0, false),
        gap(0.35),
        key(KEY_F5, D::symbol("light.min"), 1.0, false),
        key(KEY_F6, D::symbol("light.max"), 1.0, false),
        key(KEY_F7, D::symbol("backward.end.fill"), 1.0, false),
        key(KEY_F8, D::symbol("playpause.fill"), 1.0, false),
        gap(0.35),
        key(KEY_F9, D::symbol("forward.end.fill"), 1.0, false),
        key(KEY_F10, D::symbol("speaker.slash.fill"), 1.0, false),
        key(KEY_F11, D::symbol("speaker.wave.1.fill"), 1.0, false),
        key(KEY_F12, D::symbol("speaker.wave.3.fill"), 1.0, false),
        gap(0.35),
        key(kTouchIdKeyCode, D::symbol("touchid"), 1.0, true),
    });

    rows.push_back({
        key(KEY_GRAVE, D::textWithSecondary("`", "~"), 1.0, false),
        key(KEY_1, D::textWithSecondary("1", "!"), 1.0, false),
        key(KEY_2, D::textWithSecondary("2", "@"), 1.0, false),
        key(KEY_3, D::textWithSecondary("3", "#"), 1.0, false),
        key(KEY_4, D::textWithSecondary("4", "$"), 1.0, false),
        key(KEY_5, D::textWithSecondary("5", "%"), 1.0, false),
        key(KEY_6, D::textWithSecondary("6", "^"), 1.0, false),
        key(KEY_7, D::textWithSecondary("7", "&"), 1.0, false),
        key(KEY_8, D::textWithSecondary("8", "*"), 1.0, false),
        key(KEY_9, D::textWithSecondary("9", "("), 1.0, false),
        key(KEY_0, D::textWithSecondary("0", ")"), 1.0, false),
        key(KEY_MINUS, D::textWithSecondary("-", "_"), 1.0, false),
        key(KEY_EQUAL, D::textWithSecondary("=", "+"), 1.0, false),
        key(KEY_BACKSPACE, D::symbol("delete.backward.fill"), 1.5, true),
    });

    KeyboardRow row3{key(KEY_TAB, D::text("tab"), 1.5, true)};
    const KeyCode qwerty[] = {KEY_Q, KEY_W, KEY_E, KEY_R, KEY_T, KEY_Y, KEY_U, KEY_I, KEY_O, KEY_P};
    const char* qwertyLegends[] = {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P"};
    for (int i = 0; i < 10; ++i)
        row3.push_back(key(qwerty[i], D::letter(qwertyLegends[i]), 1.0, false));
    row3.push_back(key(KEY_LEFTBRACE, D::textWithSecondary("[", "{"), 1.0, false));
    row3.push_back(key(KEY_RIGHTBRACE, D::textWithSecondary("]", "}"), 1.0, false));
    row3.push_back(key(KEY_BACKSLASH, D::textWithSecondary("\\", "|"), 1.5, true));
    rows.push_back(std::move(row3));

    KeyboardRow row4{key(KEY_CAPSLOCK, D::text("caps\nlock"), 1.75, true)};
    const KeyCode home[] = {KEY_A, KEY_S, KEY_D, KEY_F, KEY_G, KEY_H, KEY_J, KEY_K, KEY_L};
    const char* homeLegends[] = {"A", "S", "D", "F", "G", "H", "J", "K", "L"};
    for (int i = 0; i < 9; ++i)
        row4.push_back(key(home[i], D::letter(homeLegends[i]), 1.0, false));
    row4.push_back(key(KEY_SEMICOLON, D::textWithSecondary(";", ":"), 1.0, false));
    row4.push_back(key(KEY_APOSTROPHE, D::textWithSecondary("'", "\""), 1.0, false));
    row4.push_back(key(KEY_ENTER, D::symbol("return.left"), 2.25, true));
    rows.push_back(std::move(row4));

    KeyboardRow row5{key(KEY_LEFTSHIFT, D::symbol("shift.fill"), 2.35, true)};
    const KeyCode bottom[] = {KEY_Z, KEY_X, KEY_C, KEY_V, KEY_B, KEY_N, KEY_M};
    const char* bottomLegends[] = {"Z", "X", "C", "V", "B", "N", "M"};
    for (int i = 0; i < 7; ++i)
        row5.push_back(key(bottom[i], D::letter(bottomLegends[i]), 1.0, false));
    row5.push_back(key(KEY_COMMA, D::textWithSecondary(",", "<"), 1.0, false));
    row5.push_back(key(KEY_DOT, D::textWithSecondary(".", ">"), 1.0, false));
    row5.push_back(key(KEY_SLASH, D::textWithSecondary("/", "?"), 1.0, false));
    row5.push_back(key(KEY_RIGHTSHIFT, D::symbol("shift.fill"), 2.65, true));
    rows.push_back(std::move(row5));

    rows.push_back({
        key(kFnKeyCode, D::text("fn"), 1.25, true),
        key(KEY_LEFTCTRL, D::text("\u2303"), 1.25, true),
        key(KEY_LEFTALT, D::text("\u2325"), 1.25, true),
        key(KEY_LEFTMETA, D::symbol("command"), 1.5, true),
        key(KEY_SPACE, D::none(), 5.5, false),
        key(KEY_RIGHTMETA, D::symbol("command"), 1.5, true),
        key(KEY_RIGHTALT, D::text("\u2325"), 1.25, true),
        key(KEY_LEFT, D::symbol("arrow.left"), 1.0, true),
        key(KEY_UP, D::symbol("arrow.up"), 0.75, true),
        key(KEY_DOWN, D::symbol("arrow.down"), 0.75, true),
        key(KEY_RIGHT, D::symbol("arrow.right"), 1.0, true),
    });

    return rows;
}

// What the top row sends while it gives media actions instead of function keys (the keyboard's
// own driver turns F1 into brightness down, and so on).
constexpr MediaKey kMediaKeys[] = {
    {KEY_BRIGHTNESSDOWN, KEY_F1}, {KEY_BRIGHTNESSUP, KEY_F2}, {KEY_SCALE, KEY_F3},
    {KEY_DASHBOARD, KEY_F4},      {KEY_KBDILLUMDOWN, KEY_F5}, {KEY_KBDILLUMUP, KEY_F6},
    {KEY_PREVIOUSSONG, KEY_F7},   {KEY_PLAYPAUSE, KEY_F8},    {KEY_PLAYCD, KEY_F8},
    {KEY_PAUSECD, KEY_F8},        {KEY_NEXTSONG, KEY_F9},     {KEY_MUTE, KEY_F10},
    {KEY_VOLUMEDOWN, KEY_F11},    {KEY_VOLUMEUP, KEY_F12},
};

} // namespace

const std::vector<KeyboardRow>& ANSIKeyboardLayout::rows() const {
    static const std::vector<KeyboardRow> table = buildRows();
    return table;
}

std::span<const MediaKey> ANSIKeyboardLayout::mediaKeys() const {
    return kMediaKeys;
}

} // namespace pulcro
