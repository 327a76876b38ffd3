/*
 * Turns pictogram names into glyphs of the icon font through one constant table. A lookup takes a
 * ".fill" ending off the name, scans the rows for the base name and builds a SymbolGlyph from the
 * outline or the filled code points. The list of names is made from the same rows and the same
 * hasFill flag, so each name it gives is one the lookup answers. Nothing here changes after
 * compilation, and each call builds its own strings.
 */
#include "SymbolTable.h"

#include <iterator>

namespace pulcro {

namespace {

// Code points of the Material Icons font (Apache-2.0), by the icon's own name.
struct Row {
    const char* name;    // base name, without ".fill"
    // Places not given in a row are 0, which text() skips, so one to three glyphs fit.
    char16_t outline[3]; // the plain name's glyph(s)
    char16_t filled[3];  // the ".fill" name's glyph(s); the same where the font has one
    char16_t badge;      // 0: none
    double scale;
    double rotation;
    // When false, the filled column is never read, and the ".fill" name gets an invalid glyph
    // instead of the plain one.
    bool hasFill; // whether "<name>.fill" is a name of the table
};

// Each value fits in a single char16_t, so one QChar holds it and no surrogate pair is needed.
constexpr char16_t brightness_low = 0xe1ad, light_mode = 0xe518, wb_twighlight = 0xea02,
                   wb_twilight = 0xe1c6, space_dashboard = 0xe66b, apps = 0xe5c3,
                   skip_previous = 0xe045, play_arrow = 0xe037, pause_glyph = 0xe034,
                   skip_next = 0xe044, volume_off = 0xe04f, volume_down = 0xe04d,
                   volume_up = 0xe050, fingerprint = 0xe90d, backspace = 0xe14a,
                   keyboard_return = 0xe31b, change_history = 0xe86b, keyboard_command_key = 0xeae7,
                   arrow_back = 0xe5c4, arrow_upward = 0xe5d8, arrow_downward = 0xe5db,
                   arrow_forward = 0xe5c8, bolt = 0xea0b, pan_tool_alt = 0xebb9,
                   front_hand = 0xe769, lock = 0xe897, lock_outline = 0xe899, lock_open = 0xe898,
                   tune = 0xe429, info = 0xe88e, info_outline = 0xe88f, auto_awesome = 0xe65f,
                   warning = 0xe002, warning_amber = 0xf083, music_note = 0xe405, palette = 0xe40a,
                   keyboard = 0xe312, replay = 0xe042, help = 0xe887, help_outline = 0xe8fd,
                   reviews = 0xf054, gpp_maybe = 0xf014, more_horiz = 0xe5d3, cancel = 0xe5c9,
                   highlight_off = 0xe888, chevron_right = 0xe5cc, chevron_left = 0xe5cb,
                   star = 0xe838, star_border = 0xe83a, arrow_circle_down = 0xf181,
                   power_settings_new = 0xe8ac, laptop_mac = 0xe320, north_west = 0xf1e2,
                   verified_user = 0xe8e8, check_circle = 0xe86c, check_circle_outline = 0xe92d,
                   open_in_new = 0xe89e, check = 0xe5ca;

// Base names must be unique, since the scan stops at the first match, and must not end in ".fill"
// themselves, since that ending is cut off before the scan. The row order is also the order of
// names(). Some rows reuse a glyph: "bolt.horizontal" is the bolt turned by 90 degrees, and
// "keyboard.badge.xmark" is the keyboard with the cancel glyph as its badge. "playpause" puts two
// glyphs side by side, at scale 0.8.
constexpr Row kRows[] = {
    // Key legends.
    {"sun.min", {brightness_low}, {brightness_low}, 0, 1.0, 0, false},
    {"sun.max", {light_mode}, {light_mode}, 0, 1.0, 0, false},
    {"light.min", {wb_twighlight}, {wb_twighlight}, 0, 0.8, 0, false},
    {"light.max", {wb_twilight}, {wb_twilight}, 0, 1.0, 0, false},
    {"rectangle.3.offgrid", {space_dashboard}, {space_dashboard}, 0, 1.0, 0, false},
    {"square.grid.3x3", {apps}, {apps}, 0, 1.0, 0, false},
    {"backward.end", {skip_previous}, {skip_previous}, 0, 1.0, 0, true},
    {"playpause", {play_arrow, pause_glyph}, {play_arrow, pause_glyph}, 0, 0.8, 0, true},
    {"forward.end", {skip_next}, {skip_next}, 0, 1.0, 0, true},
    {"speaker.slash", {volume_off}, {volume_off}, 0, 1.0, 0, true},
    {"speaker.wave.1", {volume_down}, {volume_down}, 0, 1.0, 0, true},
    {"speaker.wave.2", {volume_up}, {volume_up}, 0, 1.0, 0, true},
    {"speaker.wave.3", {volume_up}, {volume_up}, 0, 1.0, 0, true},
    {"touchid", {fingerprint}, {fingerprint}, 0, 1.0, 0, false},
    {"delete.backward", {backspace}, {backspace}, 0, 1.0, 0, true},
    {"return.left", {keyboard_return}, {keyboard_return}, 0, 1.0, 0, false},
    {"shift", {change_history}, {change_history}, 0, 1.0, 0, true},
    {"command", {keyboard_command_key}, {keyboard_command_key}, 0, 1.0, 0, false},
    {"arrow.left", {arrow_back}, {arrow_back}, 0, 1.0, 0, false},
    {"arrow.up", {arrow_upward}, {arrow_upward}, 0, 1.0, 0, false},
    {"arrow.down", {arrow_downward}, {arrow_downward}, 0, 1.0, 0, false},
    {"arrow.right", {arrow_forward}, {arrow_forward}, 0, 1.0, 0, false},
    // Badges, buttons, status lines and the trackpad.
    {"bolt", {bolt}, {bolt}, 0, 1.0, 0, true},
    {"bolt.horizontal", {bolt}, {bolt}, 0, 1.0, 90, true},
    {"hand.point.up.left", {pan_tool_alt}, {pan_tool_alt}, 0, 1.0, 0, true},
    {"hand.raised", {front_hand}, {front_hand}, 0, 1.0, 0, true},
    {"lock", {lock_outline}, {lock}, 0, 1.0, 0, true},
    {"lock.open", {lock_open}, {lock_open}, 0, 1.0, 0, true},
    {"slider.horizontal.3", {tune}, {tune}, 0, 1.0, 0, false},
    {"info.circle", {info_outline}, {info}, 0, 1.0, 0, true},
    {"sparkles", {auto_awesome}, {auto_awesome}, 0, 1.0, 0, false},
    {"exclamationmark.triangle", {warning_amber}, {warning}, 0, 1.0, 0, true},
    {"exclamationmark.shield", {gpp_maybe}, {gpp_maybe}, 0, 1.0, 0, true},
    {"checkmark.shield", {verified_user}, {verified_user}, 0, 1.0, 0, true},
    {"checkmark.circle", {check_circle_outline}, {check_circle}, 0, 1.0, 0, true},
    {"checkmark", {check}, {check}, 0, 1.0, 0, false},
    {"xmark.circle", {highlight_off}, {cancel}, 0, 1.0, 0, true},
    {"questionmark.circle", {help_outline}, {help}, 0, 1.0, 0, true},
    {"music.note", {music_note}, {music_note}, 0, 1.0, 0, false},
    {"paintpalette", {palette}, {palette}, 0, 1.0, 0, true},
    {"laptopcomputer", {laptop_mac}, {laptop_mac}, 0, 1.0, 0, false},
    {"keyboard", {keyboard}, {keyboard}, 0, 1.0, 0, true},
    {"keyboard.badge.xmark", {keyboard}, {keyboard}, cancel, 1.0, 0, false},
    {"keyboard.badge.ellipsis", {keyboard}, {keyboard}, more_horiz, 1.0, 0, false},
    {"arrow.counterclockwise", {replay}, {replay}, 0, 1.0, 0, false},
    {"arrow.down.circle", {arrow_circle_down}, {arrow_circle_down}, 0, 1.0, 0, true},
    {"arrow.up.right.square", {open_in_new}, {open_in_new}, 0, 1.0, 0, true},
    {"star", {star_border}, {star}, 0, 1.0, 0, true},
    {"star.bubble", {reviews}, {reviews}, 0, 1.0, 0, true},
    {"chevron.left", {chevron_left}, {chevron_left}, 0, 1.0, 0, false},
    {"chevron.right", {chevron_right}, {chevron_right}, 0, 1.0, 0, false},
    {"power", {power_settings_new}, {power_settings_new}, 0, 1.0, 0, false},
    {"escape", {north_west}, {north_west}, 0, 1.0, 0, false},
};

// The codes of "playpause" are {play_arrow, pause_glyph, 0} and give two characters; a row with
// one code gives one. Without the zero test, null characters would end up in the string.
QString text(const char16_t (&codes)[3]) {
    QString out;
    for (char16_t c : codes) {
        if (c)
            out.append(QChar(c));
    }
    return out;
}

} // namespace

// For "lock.fill" the base is "lock" and the text is the lock glyph; for "lock" it is
// lock_outline. "sun.min.fill" finds its row, but hasFill is false there, so the result is
// invalid.
SymbolGlyph SymbolTable::glyph(QStringView name) {
    static constexpr QStringView kFill = u".fill";
    const bool filled = name.endsWith(kFill);
    // Both branches are views into the caller's characters, so nothing is copied. Chopping the 5
    // characters of ".fill" from the 9 of "lock.fill" leaves "lock".
    const QStringView base = filled ? name.chopped(kFill.size()) : name;
    for (const Row& r : kRows) {
        // The whole name has to match, case included, so "keyboard" does not stop at
        // "keyboard.badge.xmark", nor the other way round.
        if (base != QLatin1String(r.name))
            continue;
        // The search can end here, because no other row has this base name.
        if (filled && !r.hasFill)
            return {};
        SymbolGlyph g;
        g.text = text(filled ? r.filled : r.outline);
        // A badge of 0 has to leave the string empty: QChar(0) would make it one character long,
        // and it would no longer count as having no badge.
        if (r.badge)
            g.badge = QString(QChar(r.badge));
        g.scale = r.scale;
        g.rotation = r.rotation;
        return g;
    }
    // Reached for an unknown name, an empty one, or ".fill" alone, whose base is empty. The
    // default SymbolGlyph has no text, so isValid() is false.
    return {};
}

QStringList SymbolTable::names() {
    QStringList out;
    for (const Row& r : kRows) {
        out << QLatin1String(r.name);
        // The plus binds tighter than the shift, so "bolt.fill" is appended as one entry, right
        // after "bolt".
        if (r.hasFill)
            out << QLatin1String(r.name) + QStringLiteral(".fill");
    }
    return out;
}

} // namespace pulcro
