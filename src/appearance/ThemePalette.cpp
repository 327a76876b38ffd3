/*
 * Serves the views their colours and the pickers their choices, combining the stored settings with
 * the desktop appearance. The resolved theme and system colours are cached and rebuilt by
 * recompute when a relevant setting or the appearance changes; the other colours are derived on
 * each call. Text and ring colours start from a preferred colour and pass through
 * contrast::readableOn with the list of backdrops they may lie on. Setters only write to the
 * store, and its valueChanged signal brings the change back here.
 */
#include "ThemePalette.h"

#include "ColorNotation.h"
#include "Contrast.h"
#include "MacKeyboardStylePreference.h"
#include "model/SettingsKeys.h"
#include "model/SettingsStore.h"

#include <QGuiApplication>
#include <QPalette>
#include <QVariantMap>

namespace pulcro {

// The first theme is computed before the connections are made, so the getters work at once and no
// signal is emitted. The store and the appearance are held by reference and must outlive this
// object.
ThemePalette::ThemePalette(SettingsStore& settings, SystemAppearance& appearance, QObject* parent)
    : QObject(parent), settings_(settings), appearance_(appearance) {
    theme_ = resolvedTheme(chassisColorRaw(), keyboardStyleRaw(), colorScheme());
    system_ = SystemColors::forScheme(colorScheme());
    connect(&settings_, &SettingsStore::valueChanged, this, [this](const QString& key) {
        if (key == QLatin1String(settings::chassisColor) ||
            key == QLatin1String(settings::keyboardStyle)) {
            // This goes out before recompute, so a directly connected slot already reads the new
            // raw choice but still sees the old theme. Work that depends on colours belongs on
            // paletteChanged.
            emit choicesChanged();
            recompute();
        }
    });
    connect(&appearance_, &SystemAppearance::changed, this, &ThemePalette::recompute);
}

// Both caches are replaced before the signal, so listeners do not see a new theme beside old
// system colours.
void ThemePalette::recompute() {
    theme_ = resolvedTheme(chassisColorRaw(), keyboardStyleRaw(), colorScheme());
    system_ = SystemColors::forScheme(colorScheme());
    // Cheap and rare (a picker or the desktop changed): always tell the views.
    emit paletteChanged();
}

QString ThemePalette::chassisColorRaw() const {
    return settings_.textValue(QLatin1String(settings::chassisColor),
                               QLatin1String(settings::chassisColor.fallback));
}

// Being equal to the current value is not enough to skip the write: with nothing stored, the
// current value is the fallback, and picking it explicitly must still save it. The string is not
// validated here.
void ThemePalette::setChassisColorRaw(const QString& raw) {
    if (raw == chassisColorRaw() && settings_.contains(QLatin1String(settings::chassisColor)))
        return;
    settings_.writeText(QLatin1String(settings::chassisColor), raw);
}

QString ThemePalette::keyboardStyleRaw() const {
    return settings_.textValue(QLatin1String(settings::keyboardStyle),
                               QLatin1String(settings::keyboardStyle.fallback));
}

void ThemePalette::setKeyboardStyleRaw(const QString& raw) {
    if (raw == keyboardStyleRaw() && settings_.contains(QLatin1String(settings::keyboardStyle)))
        return;
    settings_.writeText(QLatin1String(settings::keyboardStyle), raw);
}

// Unlike chassisColorRaw, this maps an unrecognised string to "auto", so the result matches one of
// the entries in chassisChoices.
QString ThemePalette::selectedChassisRaw() const {
    const auto c = macChassisColorFromRawValue(chassisColorRaw());
    return QString::fromLatin1(rawValue(c.value_or(MacChassisColor::automatic)));
}

QString ThemePalette::selectedKeyboardStyleRaw() const {
    const auto s = macKeyboardStylePreferenceFromRawValue(keyboardStyleRaw());
    return QString::fromLatin1(rawValue(s.value_or(MacKeyboardStylePreference::automatic)));
}

QString ThemePalette::selectedChassisName() const {
    return displayName(
        macChassisColorFromRawValue(chassisColorRaw()).value_or(MacChassisColor::automatic));
}

// An unrecognised string gives an empty name here, whereas selectedChassisName falls back to the
// automatic label.
QString ThemePalette::keyboardStyleName() const {
    const auto s = macKeyboardStylePreferenceFromRawValue(keyboardStyleRaw());
    return s ? displayName(*s) : QString();
}

QVariantList ThemePalette::chassisChoices() const {
    QVariantList out;
    for (MacChassisColor c : kAllMacChassisColors) {
        out.append(QVariantMap{{QStringLiteral("raw"), QString::fromLatin1(rawValue(c))},
                               {QStringLiteral("displayName"), displayName(c)},
                               {QStringLiteral("swatchColor"),
                                pulcro::swatchColor(c, appearance_.primaryLabelColor())}});
    }
    return out;
}

QVariantList ThemePalette::keyboardStyleChoices() const {
    QVariantList out;
    for (MacKeyboardStylePreference p : kAllMacKeyboardStylePreferences) {
        out.append(QVariantMap{{QStringLiteral("raw"), QString::fromLatin1(rawValue(p))},
                               {QStringLiteral("displayName"), displayName(p)}});
    }
    return out;
}

QColor ThemePalette::sheenTopColor() const {
    return color::whiteAt(theme_.windowSheenOpacity());
}

QColor ThemePalette::swatchColor() const {
    return swatchColorOf(chassisColorRaw());
}

QColor ThemePalette::swatchColorOf(const QString& raw) const {
    return pulcro::swatchColor(
        macChassisColorFromRawValue(raw).value_or(MacChassisColor::automatic),
        appearance_.primaryLabelColor());
}

// Scales the existing alpha: 0.4 with factor 0.5 becomes 0.2.
QColor ThemePalette::faded(const QColor& c, double factor) const {
    return color::withOpacity(c, factor);
}

QColor ThemePalette::secondaryLabel() const {
    return contrast::readableOn(system_.secondaryLabel, menuBackdrops(), contrast::kText);
}

// The top edge counts twice, with and without the sheen, since the sheen lightens it and either
// version may be the harder one to read on.
QList<QColor> ThemePalette::chassisBackdrops() const {
    const auto stops = theme_.chassisGradient();
    return {stops.front().color, contrast::over(sheenTopColor(), stops.front().color),
            stops[1].color, stops.back().color};
}

QColor ThemePalette::footerChipColor() const {
    // The light bodies sit where neither a dark nor a light ink reads on all of them; a pale
    // chip under the footer's texts gives them one backdrop.
    return theme_.isLightChassis() ? color::whiteAt(0.5) : color::clear();
}

QList<QColor> ThemePalette::footerBackdrops() const {
    // The footer line lies in the lower part of the body, in the fringe of the well's shadow.
    const auto stops = theme_.chassisGradient();
    QList<QColor> out;
    // Layers are composed from the bottom up: body, shadow, chip. For silver's last stop, red 0.68
    // under a 0.3 shadow becomes 0.476, and the half-white chip lifts it to 0.738. Two bodies and
    // two shadow strengths give four backdrops.
    for (const QColor& body : {stops[1].color, stops.back().color}) {
        for (double shadow : {0.0, 0.3})
            out.append(
                contrast::over(footerChipColor(), contrast::over(color::blackAt(shadow), body)));
    }
    return out;
}

QColor ThemePalette::footerTextColor() const {
    return contrast::readableOn(secondaryTextColor(), footerBackdrops(), contrast::kText);
}

QColor ThemePalette::warningColor() const {
    return contrast::readableOn(orange(), footerBackdrops(), contrast::kText);
}

// A ring is a control edge, so the 3:1 threshold applies instead of the one for body text.
QColor ThemePalette::focusRingColor() const {
    return contrast::readableOn(blue(), chassisBackdrops(), contrast::kLargeText);
}

QColor ThemePalette::capsuleMaterialColor() const {
    // A dim translucent film, darkened on the light bodies until white reads on it.
    const QList<QColor> backdrops = chassisBackdrops();
    // White reaches 4.5:1 once the luminance beneath it is at most 1.05 / 4.5 - 0.05, about 0.183.
    // The dark bodies pass at the initial 0.28; lighter ones need more steps. One film must pass
    // on all the backdrops, and opaque black is the end point.
    for (double a = 0.28; a < 1.0; a += 0.02) {
        const QColor film = color::blackAt(a);
        bool reads = true;
        for (const QColor& b : backdrops)
            reads = reads &&
                    contrast::ratio(capsuleTextColor(), contrast::over(film, b)) >= contrast::kText;
        if (reads)
            return film;
    }
    return color::blackAt(1);
}

QColor ThemePalette::capsuleTextColor() const {
    return color::whiteAt(1);
}

// The count is checked against the finished capsule, meaning the film laid over each chassis
// backdrop, so it adapts when the film changes. Half-opaque white is only the starting point.
QColor ThemePalette::capsuleCountColor() const {
    QList<QColor> capsule;
    for (const QColor& b : chassisBackdrops())
        capsule.append(contrast::over(capsuleMaterialColor(), b));
    return contrast::readableOn(color::whiteAt(0.5), capsule, contrast::kText);
}

// Depends on the desktop appearance, not on the chosen chassis.
QColor ThemePalette::panelBackgroundColor() const {
    return isDarkAppearance() ? color::rgb(0.16, 0.16, 0.17) : color::rgb(0.95, 0.95, 0.96);
}

// Menu inks are checked against both surfaces, so one colour can serve in the menu and in the
// panel.
QList<QColor> ThemePalette::menuBackdrops() const {
    return {system_.menuBackground, panelBackgroundColor()};
}

QColor ThemePalette::menuWarningColor() const {
    return contrast::readableOn(orange(), menuBackdrops(), contrast::kText);
}

QColor ThemePalette::menuFocusRingColor() const {
    return contrast::readableOn(blue(), menuBackdrops(), contrast::kLargeText);
}

// The system's faint alpha is a starting point: readableOn raises it first and changes the
// lightness only if that is not enough.
QColor ThemePalette::tertiaryText() const {
    return contrast::readableOn(system_.tertiaryLabel, menuBackdrops(), contrast::kText);
}

QColor ThemePalette::linkColor() const {
    return contrast::readableOn(blue(), menuBackdrops(), contrast::kText);
}

// White is a light label, so a tint that fails is darkened, and one that already gives 4.5:1 is
// returned as it is.
QColor ThemePalette::fillUnderWhite(const QColor& tint) const {
    return contrast::fillUnder(tint, QColor(Qt::white), contrast::kText);
}

// The palette belongs to the GUI application. Under a plain QCoreApplication, or with no
// application at all, the cast gives null and the system blue is used instead.
QColor ThemePalette::accentColor() const {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return blue();
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

} // namespace pulcro
