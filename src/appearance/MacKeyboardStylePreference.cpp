/*
 * Converts the key-style preference to and from its stored string and supplies its translated
 * picker label, all from one constant table.
 */
#include "MacKeyboardStylePreference.h"

#include <QCoreApplication>

namespace pulcro {

namespace {
struct Row {
    MacKeyboardStylePreference preference;
    const char* raw;
    const char* display;
};
// Rows follow the enum's order because rawValue and displayName index by enum value; swapping two
// rows would store one choice under the other's string.
constexpr Row kRows[] = {
    {MacKeyboardStylePreference::automatic, "auto", QT_TRANSLATE_NOOP("Pulcro", "Automático")},
    {MacKeyboardStylePreference::dark, "dark", QT_TRANSLATE_NOOP("Pulcro", "Oscuras")},
    {MacKeyboardStylePreference::light, "light", QT_TRANSLATE_NOOP("Pulcro", "Blancas")},
};
} // namespace

const char* rawValue(MacKeyboardStylePreference preference) {
    return kRows[static_cast<int>(preference)].raw;
}

// Compares whole strings, case included; the caller picks the default for nullopt.
std::optional<MacKeyboardStylePreference>
macKeyboardStylePreferenceFromRawValue(const QString& raw) {
    for (const Row& r : kRows) {
        if (raw == QLatin1String(r.raw))
            return r.preference;
    }
    return std::nullopt;
}

QString displayName(MacKeyboardStylePreference preference) {
    return QCoreApplication::translate("Pulcro", kRows[static_cast<int>(preference)].display);
}

} // namespace pulcro
