/*
 * Maps each chassis colour to its stored string, its picker label and its swatch through one
 * constant table. Lookups by enum value index the table directly, while the lookup by string scans
 * it. Labels stay untranslated in the table and are translated on each displayName call.
 */
#include "MacChassisColor.h"

#include "ColorNotation.h"

#include <QCoreApplication>

namespace pulcro {

namespace {
struct Row {
    MacChassisColor chassis;
    const char* raw;
    const char* display;
    double r, g, b;
};
// Rows must stay in the enum's order, since row() uses the enum value as the index: skyBlue is 6
// and must be the seventh row. The zeros for automatic are placeholders that swatchColor does not
// read.
constexpr Row kRows[] = {
    {MacChassisColor::automatic, "auto", QT_TRANSLATE_NOOP("Pulcro", "Automático"), 0, 0, 0},
    {MacChassisColor::spaceGray, "space_gray", QT_TRANSLATE_NOOP("Pulcro", "Space Gray"), 0.38,
     0.38, 0.40},
    {MacChassisColor::silver, "silver", QT_TRANSLATE_NOOP("Pulcro", "Silver"), 0.85, 0.85, 0.87},
    {MacChassisColor::midnight, "midnight", QT_TRANSLATE_NOOP("Pulcro", "Midnight"), 0.12, 0.16,
     0.21},
    {MacChassisColor::starlight, "starlight", QT_TRANSLATE_NOOP("Pulcro", "Starlight"), 0.88, 0.82,
     0.70},
    {MacChassisColor::gold, "gold", QT_TRANSLATE_NOOP("Pulcro", "Gold"), 0.86, 0.68, 0.48},
    {MacChassisColor::skyBlue, "sky_blue", QT_TRANSLATE_NOOP("Pulcro", "Sky Blue"), 0.63, 0.75,
     0.82},
};
const Row& row(MacChassisColor c) {
    return kRows[static_cast<int>(c)];
}
} // namespace

const char* rawValue(MacChassisColor chassis) {
    return row(chassis).raw;
}

// The match is exact and case-sensitive: "sky_blue" gives skyBlue, "Sky_Blue" gives nullopt.
std::optional<MacChassisColor> macChassisColorFromRawValue(const QString& raw) {
    for (const Row& r : kRows) {
        if (raw == QLatin1String(r.raw))
            return r.chassis;
    }
    return std::nullopt;
}

// The context "Pulcro" must equal the one in QT_TRANSLATE_NOOP, or the translation is not found.
QString displayName(MacChassisColor chassis) {
    return QCoreApplication::translate("Pulcro", row(chassis).display);
}

QColor swatchColor(MacChassisColor chassis, const QColor& primaryLabelColor) {
    if (chassis == MacChassisColor::automatic)
        return primaryLabelColor;
    const Row& r = row(chassis);
    return color::rgb(r.r, r.g, r.b);
}

} // namespace pulcro
