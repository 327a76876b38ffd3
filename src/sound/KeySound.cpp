/*
 * Maps each key sound to its stored name, its translated label and its audio file through one
 * constant table; the accessors read a row by the enum value, and the reverse lookup searches the
 * stored names.
 */
#include "KeySound.h"

#include <QCoreApplication>

namespace pulcro {

namespace {
struct Row {
    KeySound sound;
    const char* raw;
    const char* display;
    const char* resource;
    const char* extension;
};
// The enum value is used as the index without a range check, so the rows must follow the
// enumerators' values, starting at 0.
constexpr Row kRows[] = {
    {KeySound::keyboardClick, "keyboard_click", QT_TRANSLATE_NOOP("KeySound", "Click de teclado"),
     "keyboard-click", "mp3"},
    {KeySound::metalClick, "metal_click", QT_TRANSLATE_NOOP("KeySound", "Click metálico"),
     "metal-click", "mp3"},
    {KeySound::keyboardClickOriginal, "keyboard_click_original",
     QT_TRANSLATE_NOOP("KeySound", "Teclado (original)"), "click-teclado", "m4a"},
    {KeySound::metalClickOriginal, "metal_click_original",
     QT_TRANSLATE_NOOP("KeySound", "Metálico (original)"), "click-metalico", "m4a"},
};
const Row& row(KeySound s) {
    return kRows[static_cast<int>(s)];
}
} // namespace

const char* rawValue(KeySound sound) {
    return row(sound).raw;
}

std::optional<KeySound> keySoundFromRawValue(const QString& raw) {
    for (const Row& r : kRows) {
        // Exact, case-sensitive match: "metal_click" is found, "Metal_Click" gives nullopt.
        if (raw == QLatin1String(r.raw))
            return r.sound;
    }
    return std::nullopt;
}

QString displayName(KeySound sound) {
    return QCoreApplication::translate("KeySound", row(sound).display);
}

const char* resourceName(KeySound sound) {
    return row(sound).resource;
}
const char* fileExtension(KeySound sound) {
    return row(sound).extension;
}

} // namespace pulcro
