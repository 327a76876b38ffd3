/*
 * Translates between kernel key codes and the numbers keys are stored as, in both directions, from
 * a single table of pairs. The compiler expands that table into two arrays, one indexed by each
 * numbering, so a conversion at run time is a range check and an array read. Nothing changes after
 * compilation, so no call has to come before another.
 */
#include "StoredKeyCodes.h"

#include <array>

namespace pulcro {

namespace {

struct Pair {
    KeyCode key;
    std::uint16_t stored;
};

// Where a kernel key has two names for one key (KEY_HANGEUL and KEY_HENKAN), the first is the
// one a stored number reads back as.
constexpr Pair kPairs[] = {
    // Letters.
    {KEY_A, 0},
    {KEY_S, 1},
    {KEY_D, 2},
    {KEY_F, 3},
    {KEY_H, 4},
    {KEY_G, 5},
    {KEY_Z, 6},
    {KEY_X, 7},
    {KEY_C, 8},
    {KEY_V, 9},
    {KEY_B, 11},
    {KEY_Q, 12},
    {KEY_W, 13},
    {KEY_E, 14},
    {KEY_R, 15},
    {KEY_Y, 16},
    {KEY_T, 17},
    {KEY_O, 31},
    {KEY_U, 32},
    {KEY_I, 34},
    {KEY_P, 35},
    {KEY_L, 37},
    {KEY_J, 38},
    {KEY_K, 40},
    {KEY_N, 45},
    {KEY_M, 46},
    // Digits.
    {KEY_1, 18},
    {KEY_2, 19},
    {KEY_3, 20},
    {KEY_4, 21},
    {KEY_5, 23},
    {KEY_6, 22},
    {KEY_7, 26},
    {KEY_8, 28},
    {KEY_9, 25},
    {KEY_0, 29},
    // Punctuation.
    {KEY_MINUS, 27},
    {KEY_EQUAL, 24},
    {KEY_LEFTBRACE, 33},
    {KEY_RIGHTBRACE, 30},
    {KEY_BACKSLASH, 42},
    {KEY_SEMICOLON, 41},
    {KEY_APOSTROPHE, 39},
    {KEY_GRAVE, 50},
    {KEY_COMMA, 43},
    {KEY_DOT, 47},
    {KEY_SLASH, 44},
    // Editing keys.
    {KEY_ESC, 53},
    {KEY_BACKSPACE, 51},
    {KEY_TAB, 48},
    {KEY_ENTER, 36},
    {KEY_SPACE, 49},
    // Modifier and lock keys.
    {KEY_LEFTSHIFT, 56},
    {KEY_RIGHTSHIFT, 60},
    {KEY_LEFTCTRL, 59},
    {KEY_RIGHTCTRL, 62},
    {KEY_LEFTALT, 58},
    {KEY_RIGHTALT, 61},
    {KEY_LEFTMETA, 55},
    {KEY_RIGHTMETA, 54},
    {KEY_CAPSLOCK, 57},
    {KEY_FN, 63},
    // Function keys.
    {KEY_F1, 122},
    {KEY_F2, 120},
    {KEY_F3, 99},
    {KEY_F4, 118},
    {KEY_F5, 96},
    {KEY_F6, 97},
    {KEY_F7, 98},
    {KEY_F8, 100},
    {KEY_F9, 101},
    {KEY_F10, 109},
    {KEY_F11, 103},
    {KEY_F12, 111},
    {KEY_F13, 105},
    {KEY_F14, 107},
    {KEY_F15, 113},
    {KEY_F16, 106},
    {KEY_F17, 64},
    {KEY_F18, 79},
    {KEY_F19, 80},
    {KEY_F20, 90},
    // Arrows and navigation.
    {KEY_LEFT, 123},
    {KEY_RIGHT, 124},
    {KEY_DOWN, 125},
    {KEY_UP, 126},
    {KEY_INSERT, 114},
    {KEY_DELETE, 117},
    {KEY_HOME, 115},
    {KEY_END, 119},
    {KEY_PAGEUP, 116},
    {KEY_PAGEDOWN, 121},
    {KEY_COMPOSE, 110},
    // Keypad.
    {KEY_KP0, 82},
    {KEY_KP1, 83},
    {KEY_KP2, 84},
    {KEY_KP3, 85},
    {KEY_KP4, 86},
    {KEY_KP5, 87},
    {KEY_KP6, 88},
    {KEY_KP7, 89},
    {KEY_KP8, 91},
    {KEY_KP9, 92},
    {KEY_KPDOT, 65},
    {KEY_KPASTERISK, 67},
    {KEY_KPPLUS, 69},
    {KEY_KPMINUS, 78},
    {KEY_KPSLASH, 75},
    {KEY_KPENTER, 76},
    {KEY_KPEQUAL, 81},
    {KEY_NUMLOCK, 71},
    {KEY_KPCOMMA, 95},
    // ISO and JIS keys.
    {KEY_102ND, 10},
    {KEY_YEN, 93},
    {KEY_RO, 94},
    {KEY_HANGEUL, 104},
    {KEY_HENKAN, 104},
    {KEY_HANJA, 102},
    {KEY_MUHENKAN, 102},
    // The Touch ID key.
    {KEY_POWER, 253},
};

// Marks an empty slot. Zero cannot do this, because 0 is the stored number of KEY_A.
constexpr std::uint16_t kNone = 0xFFFF;
// Stored numbers must stay below this; the highest in the table is 253.
constexpr std::size_t kStoredRange = 256;

struct Lookup {
    std::array<std::uint16_t, KEY_MAX + 1> storedOf{};
    std::array<std::uint16_t, kStoredRange> keyOf{};
};

// Runs during compilation, so a pair whose number falls outside its array stops the build instead
// of writing out of bounds.
constexpr Lookup buildLookup() {
    Lookup l;
    l.storedOf.fill(kNone);
    l.keyOf.fill(kNone);
    for (const Pair& p : kPairs) {
        l.storedOf[p.key] = p.stored;
        // Only the first pair with a given number fills the reverse slot, so the order of the
        // table matters. KEY_HANJA and KEY_MUHENKAN both store as 102, and 102 reads back as
        // KEY_HANJA.
        if (l.keyOf[p.stored] == kNone)
            l.keyOf[p.stored] = p.key;
    }
    return l;
}

constexpr Lookup kLookup = buildLookup();

} // namespace

std::optional<KeyCode> StoredKeyCodes::toKeyCode(std::uint16_t stored) {
    // The range test must come first, since it keeps the index inside the array: 300 is refused by
    // it, while 52 passes it and is refused as an empty slot.
    if (stored >= kStoredRange || kLookup.keyOf[stored] == kNone)
        return std::nullopt;
    return kLookup.keyOf[stored];
}

// Not an exact inverse of toKeyCode: KEY_HENKAN gives 104, which reads back as KEY_HANGEUL.
std::optional<std::uint16_t> StoredKeyCodes::toStored(KeyCode code) {
    // KEY_MAX itself is a valid index, as the array has KEY_MAX + 1 slots.
    if (code > KEY_MAX || kLookup.storedOf[code] == kNone)
        return std::nullopt;
    return kLookup.storedOf[code];
}

} // namespace pulcro
