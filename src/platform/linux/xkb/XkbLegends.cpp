/*
 * Works out what to print on each key of a compiled keymap. of() plays each key through a scratch
 * keyboard state, once plain and once with shift, and characterOf() turns the resulting keysyms
 * into text. Letter keys get their capital, other keys their plain character with the shifted one
 * as secondary.
 */
#include "XkbLegends.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>
#include <memory>

namespace pulcro {

namespace {

// X keycodes are the kernel's plus 8.
constexpr xkb_keycode_t kXkbOffset = 8;

// A dead key's keysym has no character of its own, so the text to show is looked up by keysym.
struct DeadKey {
    xkb_keysym_t sym;
    const char* shown;
};

// The spacing form of each accent a dead key puts on the next letter.
constexpr DeadKey kDeadKeys[] = {
    {XKB_KEY_dead_grave, "`"},
    {XKB_KEY_dead_acute, "\u00b4"},
    {XKB_KEY_dead_circumflex, "^"},
    {XKB_KEY_dead_tilde, "~"},
    {XKB_KEY_dead_macron, "\u00af"},
    {XKB_KEY_dead_breve, "\u02d8"},
    {XKB_KEY_dead_abovedot, "\u02d9"},
    {XKB_KEY_dead_diaeresis, "\u00a8"},
    {XKB_KEY_dead_abovering, "\u02da"},
    {XKB_KEY_dead_doubleacute, "\u02dd"},
    {XKB_KEY_dead_caron, "\u02c7"},
    {XKB_KEY_dead_cedilla, "\u00b8"},
    {XKB_KEY_dead_ogonek, "\u02db"},
    {XKB_KEY_dead_iota, "\u037a"},
    {XKB_KEY_dead_voiced_sound, "\u309b"},
    {XKB_KEY_dead_semivoiced_sound, "\u309c"},
    {XKB_KEY_dead_stroke, "/"},
    {XKB_KEY_dead_abovecomma, "\u2019"},
    {XKB_KEY_dead_abovereversedcomma, "\u2018"},
    {XKB_KEY_dead_currency, "\u00a4"},
    {XKB_KEY_dead_greek, "\u00b5"},
};

// Splits the code point into six-bit groups behind a lead byte. U+00B4 takes the two-byte branch:
// 0xc0 | 2 and 0x80 | 0x34 give the bytes C2 B4.
std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xc0 | (c >> 6));
        out += char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += char(0xe0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    } else {
        out += char(0xf0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3f));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    }
    return out;
}

struct StateDeleter {
    void operator()(xkb_state* s) const { xkb_state_unref(s); }
};

} // namespace

std::string XkbLegends::characterOf(xkb_keysym_t sym) {
    // Must come before the conversion below, which finds no character for a dead key and would
    // leave it blank.
    for (const DeadKey& d : kDeadKeys) {
        if (d.sym == sym)
            return d.shown;
    }
    const char32_t c = xkb_keysym_to_utf32(sym);
    // Nothing printable: no character, a control character, or the space bar's blank.
    if (c <= 0x20 || c == 0x7f || (c >= 0x80 && c <= 0xa0))
        return {};
    return utf8(c);
}

KeyLegends XkbLegends::of(xkb_keymap* keymap, xkb_layout_index_t layout) {
    KeyLegends out;
    if (!keymap)
        return out;
    // An unknown layout falls back to the first: index 2 in a keymap of two layouts becomes 0.
    if (layout >= xkb_keymap_num_layouts(keymap))
        layout = 0;
    const std::unique_ptr<xkb_state, StateDeleter> state(xkb_state_new(keymap));
    if (!state)
        return out;
    const xkb_mod_index_t shiftIndex = xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);
    // In a keymap without Shift the mask is 0, so both lookups give the same keysym and no
    // secondary text is set.
    const xkb_mod_mask_t shift = shiftIndex == XKB_MOD_INVALID ? 0 : (1u << shiftIndex);
    const auto symAt = [&](xkb_keycode_t key, xkb_mod_mask_t mods) {
        // Replaces the whole state on each call: nothing is latched or locked except the layout,
        // so neither the previous key nor the user's caps lock affects the result.
        xkb_state_update_mask(state.get(), mods, 0, 0, 0, 0, layout);
        return xkb_state_key_get_one_sym(state.get(), key);
    };

    // Keeps the codes after the offset within 1 to 255, which means keycodes 9 to 263, narrowed
    // further by the keymap's own range.
    const xkb_keycode_t first = std::max(xkb_keymap_min_keycode(keymap), kXkbOffset + 1);
    const xkb_keycode_t last = std::min(xkb_keymap_max_keycode(keymap), kXkbOffset + 0xff);
    for (xkb_keycode_t key = first; key <= last; ++key) {
        const xkb_keysym_t base = symAt(key, 0);
        const std::string baseText = characterOf(base);
        // Keys without a printable plain character, such as Return or Space, get no entry, even if
        // shift would give one.
        if (baseText.empty())
            continue;
        const xkb_keysym_t shifted = symAt(key, shift);
        // With a and A the capital matches the shifted keysym, so the key is a letter. With 1 and
        // ! the capital equals the base, so it shows both. A key with é and 2 has a capital, but
        // shift does not give it, so it shows both too.
        const xkb_keysym_t capital = xkb_keysym_to_upper(base);
        // Takes the offset off again: keycode 38 becomes 30.
        const auto code = KeyCode(key - kXkbOffset);
        // A key of one level gives the same with shift: a letter still, else one character.
        if (capital != base && (shifted == capital || shifted == base))
            out.set(code, KeyDisplay::letter(characterOf(capital)));
        else
            out.set(code, KeyDisplay::textWithSecondary(
                              baseText, shifted == base ? std::string() : characterOf(shifted)));
    }
    return out;
}

} // namespace pulcro
