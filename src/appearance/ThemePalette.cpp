#include "ThemePalette.h"

#include "ColorNotation.h"
#include "MacKeyboardStylePreference.h"
#include "model/SettingsKeys.h"
#include "model/SettingsStore.h"

#include <QGuiApplication>
#include <QPalette>
#include <QVariantMap>

namespace pulcro {

namespace {
const QString kAuto = QStringLiteral("auto");
}

ThemePalette::ThemePalette(SettingsStore& settings, SystemAppearance& appearance, QObject* parent)
    : QObject(parent), settings_(settings), appearance_(appearance) {
    theme_ = resolvedTheme(chassisColorRaw(), keyboardStyleRaw(), colorScheme());
    system_ = SystemColors::forScheme(colorScheme());
    connect(&settings_, &SettingsStore::valueChanged, this, [this](const QString& key) {
        if (key == QLatin1String(settings::chassisColor) ||
            key == QLatin1String(settings::keyboardStyle)) {
            emit choicesChanged();
            recompute();
        }
    });
    connect(&appearance_, &SystemAppearance::changed, this, &ThemePalette::recompute);
}

void ThemePalette::recompute() {
    theme_ = resolvedTheme(chassisColorRaw(), keyboardStyleRaw(), colorScheme());
    system_ = SystemColors::forScheme(colorScheme());
    // Cheap and rare (a picker or the desktop changed): always tell the views.
    emit paletteChanged();
}

QString ThemePalette::chassisColorRaw() const {
    return settings_.textValue(QLatin1String(settings::chassisColor), kAuto);
}

void ThemePalette::setChassisColorRaw(const QString& raw) {
    if (raw == chassisColorRaw() && settings_.contains(QLatin1String(settings::chassisColor)))
        return;
    settings_.writeText(QLatin1String(settings::chassisColor), raw);
}

QString ThemePalette::keyboardStyleRaw() const {
    return settings_.textValue(QLatin1String(settings::keyboardStyle), kAuto);
}

void ThemePalette::setKeyboardStyleRaw(const QString& raw) {
    if (raw == keyboardStyleRaw() && settings_.contains(QLatin1String(settings::keyboardStyle)))
        return;
    settings_.writeText(QLatin1String(settings::keyboardStyle), raw);
}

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

QColor ThemePalette::faded(const QColor& c, double factor) const {
    return color::withOpacity(c, factor);
}

QColor ThemePalette::accentColor() const {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return blue();
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

} // namespace pulcro
