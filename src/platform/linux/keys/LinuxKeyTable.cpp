/*
 * Translates Linux kernel key codes into the layout's virtual key codes and media key types. One
 * constexpr list of rows holds the translation, and the first lookup spreads it over an array
 * indexed by kernel code, so later lookups are a single array read. Slots that no row names hold a
 * code outside the layout, so a lookup has an answer for any 16-bit input.
 */
#include "LinuxKeyTable.h"

#include <linux/input-event-codes.h>

#include <array>

namespace pulcro {

namespace {

using Kind = LinuxKey::Kind;
using Row = LinuxKeyTable::Row;

constexpr Row key(std::uint16_t kernel, KeyCode code) {
    return {kernel, {Kind::key, code, 0}};
}
constexpr Row mod(std::uint16_t kernel, KeyCode code) {
    return {kernel, {Kind::modifier, code, 0}};
}
// The code 0 is a filler and equals the virtual key code of A, so a reader has to check the kind
// before using the code.
constexpr Row media(std::uint16_t kernel, std::uint8_t keyType) {
    return {kernel, {Kind::media, 0, keyType}};
}

// The kernel codes in mod and media rows are the same ones KeyKinds::of lists as modifier and
// mediaKey, so a key moved between kinds must change in both places. Several kernel codes may
// share one target: KEY_HENKAN and KEY_HANGEUL both give 104, so the table has no unique inverse.
constexpr std::array kRows{
    // Letters.
    key(KEY_A, 0),
    key(KEY_S, 1),
    key(KEY_D, 2),
    key(KEY_F, 3),
    key(KEY_H, 4),
    key(KEY_G, 5),
    key(KEY_Z, 6),
    key(KEY_X, 7),
    key(KEY_C, 8),
    key(KEY_V, 9),
    key(KEY_B, 11),
    key(KEY_Q, 12),
    key(KEY_W, 13),
    key(KEY_E, 14),
    key(KEY_R, 15),
    key(KEY_Y, 16),
    key(KEY_T, 17),
    key(KEY_O, 31),
    key(KEY_U, 32),
    key(KEY_I, 34),
    key(KEY_P, 35),
    key(KEY_L, 37),
    key(KEY_J, 38),
    key(KEY_K, 40),
    key(KEY_N, 45),
    key(KEY_M, 46),
    // Digits.
    key(KEY_1, 18),
    key(KEY_2, 19),
    key(KEY_3, 20),
    key(KEY_4, 21),
    key(KEY_5, 23),
    key(KEY_6, 22),
    key(KEY_7, 26),
    key(KEY_8, 28),
    key(KEY_9, 25),
    key(KEY_0, 29),
    // Punctuation.
    key(KEY_MINUS, 27),
    key(KEY_EQUAL, 24),
    key(KEY_LEFTBRACE, 33),
    key(KEY_RIGHTBRACE, 30),
    key(KEY_BACKSLASH, 42),
    key(KEY_SEMICOLON, 41),
    key(KEY_APOSTROPHE, 39),
    key(KEY_GRAVE, 50),
    key(KEY_COMMA, 43),
    key(KEY_DOT, 47),
    key(KEY_SLASH, 44),
    // Editing keys.
    key(KEY_ESC, 53),
    key(KEY_BACKSPACE, 51),
    key(KEY_TAB, 48),
    key(KEY_ENTER, 36),
    key(KEY_SPACE, 49),
    // Modifier and lock keys: meta is command, alt is option.
    mod(KEY_LEFTSHIFT, 56),
    mod(KEY_RIGHTSHIFT, 60),
    mod(KEY_LEFTCTRL, 59),
    mod(KEY_RIGHTCTRL, 62),
    mod(KEY_LEFTALT, 58),
    mod(KEY_RIGHTALT, 61),
    mod(KEY_LEFTMETA, 55),
    mod(KEY_RIGHTMETA, 54),
    mod(KEY_CAPSLOCK, 57),
    mod(KEY_FN, 63),
    // Function keys (the top row in function-key mode).
    key(KEY_F1, 122),
    key(KEY_F2, 120),
    key(KEY_F3, 99),
    key(KEY_F4, 118),
    key(KEY_F5, 96),
    key(KEY_F6, 97),
    key(KEY_F7, 98),
    key(KEY_F8, 100),
    key(KEY_F9, 101),
    key(KEY_F10, 109),
    key(KEY_F11, 103),
    key(KEY_F12, 111),
    key(KEY_F13, 105),
    key(KEY_F14, 107),
    key(KEY_F15, 113),
    key(KEY_F16, 106),
    key(KEY_F17, 64),
    key(KEY_F18, 79),
    key(KEY_F19, 80),
    key(KEY_F20, 90),
    // Arrows and navigation.
    key(KEY_LEFT, 123),
    key(KEY_RIGHT, 124),
    key(KEY_DOWN, 125),
    key(KEY_UP, 126),
    key(KEY_INSERT, 114),
    key(KEY_DELETE, 117),
    key(KEY_HOME, 115),
    key(KEY_END, 119),
    key(KEY_PAGEUP, 116),
    key(KEY_PAGEDOWN, 121),
    key(KEY_COMPOSE, 110),
    // Keypad.
    key(KEY_KP0, 82),
    key(KEY_KP1, 83),
    key(KEY_KP2, 84),
    key(KEY_KP3, 85),
    key(KEY_KP4, 86),
    key(KEY_KP5, 87),
    key(KEY_KP6, 88),
    key(KEY_KP7, 89),
    key(KEY_KP8, 91),
    key(KEY_KP9, 92),
    key(KEY_KPDOT, 65),
    key(KEY_KPASTERISK, 67),
    key(KEY_KPPLUS, 69),
    key(KEY_KPMINUS, 78),
    key(KEY_KPSLASH, 75),
    key(KEY_KPENTER, 76),
    key(KEY_KPEQUAL, 81),
    key(KEY_NUMLOCK, 71),
    key(KEY_KPCOMMA, 95),
    // ISO and JIS keys.
    key(KEY_102ND, 10),
    key(KEY_YEN, 93),
    key(KEY_RO, 94),
    key(KEY_HANGEUL, 104),
    key(KEY_HENKAN, 104),
    key(KEY_HANJA, 102),
    key(KEY_MUHENKAN, 102),
    // The power button sits where the Touch ID key is.
    key(KEY_POWER, kTouchIdKeyCode),
    // Media and brightness keys (the top row in media-key mode).
    media(KEY_BRIGHTNESSDOWN, 6),
    media(KEY_BRIGHTNESSUP, 5),
    media(KEY_SCALE, 13),
    media(KEY_DASHBOARD, 14),
    media(KEY_KBDILLUMDOWN, 22),
    media(KEY_KBDILLUMUP, 21),
    media(KEY_PREVIOUSSONG, 20),
    media(KEY_PLAYPAUSE, 16),
    media(KEY_PLAYCD, 16),
    media(KEY_PAUSECD, 17),
    media(KEY_NEXTSONG, 18),
    media(KEY_MUTE, 7),
    media(KEY_VOLUMEDOWN, 1),
    media(KEY_VOLUMEUP, 0),
};

// The array in Lookup has kMaxKernelCode + 1 = 768 slots; if the kernel headers move KEY_MAX, the
// build stops here instead of leaving codes without a slot.
static_assert(KEY_MAX == LinuxKeyTable::kMaxKernelCode);

struct Lookup {
    std::array<LinuxKey, LinuxKeyTable::kMaxKernelCode + 1> byCode{};
};

Lookup buildLookup() {
    Lookup l;
    // Every slot gets a default first: kernel code 191 (0xbf) becomes 0x100 + 0xbf = 0x1bf, well
    // above the literal codes in the rows, which end at 126.
    for (std::uint16_t k = 0; k <= LinuxKeyTable::kMaxKernelCode; ++k)
        l.byCode[k] = {Kind::key, LinuxKeyTable::outsideLayout(k), 0};
    // Rows go in second so that they replace the defaults: KEY_A (30) held 0x11e and now holds 0.
    // If two rows named one kernel code, the later would win.
    for (const Row& row : kRows)
        l.byCode[row.kernelCode] = row.key;
    return l;
}

const Lookup& lookupTable() {
    // Built on first use; C++ runs the initialisation of a local static once even when threads
    // race for it.
    static const Lookup table = buildLookup();
    return table;
}

} // namespace

std::span<const LinuxKeyTable::Row> LinuxKeyTable::rows() {
    return kRows;
}

// Codes above 0x2ff, such as 0x300, all return 0x3ff, the same code KEY_MAX itself gets, so they
// cannot be told apart.
LinuxKey LinuxKeyTable::lookup(std::uint16_t kernelCode) {
    // One shared code beyond the kernel's range, so no sum can wrap into the layout's codes.
    if (kernelCode > kMaxKernelCode)
        return {Kind::key, outsideLayout(kMaxKernelCode), 0};
    return lookupTable().byCode[kernelCode];
}

} // namespace pulcro
