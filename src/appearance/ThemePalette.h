#pragma once

#include "MacTheme.h"
#include "SystemColors.h"
#include "platform/SystemAppearance.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

namespace pulcro {

class SettingsStore;

// The resolved theme and its palette for the views, following the stored choices
// ("vt.chassisColor", "vt.keyboardStyle") and the desktop appearance. Every window shares one.
// Colours of the palette come from here only; QML holds no colour literal of its own.
class ThemePalette : public QObject {
    Q_OBJECT
    // The stored choices, raw; writing stores them.
    Q_PROPERTY(
        QString chassisColorRaw READ chassisColorRaw WRITE setChassisColorRaw NOTIFY choicesChanged)
    Q_PROPERTY(QString keyboardStyleRaw READ keyboardStyleRaw WRITE setKeyboardStyleRaw NOTIFY
                   choicesChanged)
    // The stored chassis as a picker selection: an unrecognised value shows as "auto".
    Q_PROPERTY(QString selectedChassisRaw READ selectedChassisRaw NOTIFY choicesChanged)
    Q_PROPERTY(QString selectedKeyboardStyleRaw READ selectedKeyboardStyleRaw NOTIFY choicesChanged)
    // Picker labels of the stored choices; empty for a value that names no case.
    Q_PROPERTY(QString selectedChassisName READ selectedChassisName NOTIFY choicesChanged)
    Q_PROPERTY(QString keyboardStyleName READ keyboardStyleName NOTIFY choicesChanged)
    Q_PROPERTY(QVariantList chassisChoices READ chassisChoices NOTIFY paletteChanged)
    Q_PROPERTY(QVariantList keyboardStyleChoices READ keyboardStyleChoices CONSTANT)

    Q_PROPERTY(bool isDarkAppearance READ isDarkAppearance NOTIFY paletteChanged)
    Q_PROPERTY(QString chassis READ chassis NOTIFY paletteChanged)
    Q_PROPERTY(QString keyboardStyle READ keyboardStyle NOTIFY paletteChanged)
    Q_PROPERTY(bool isLightChassis READ isLightChassis NOTIFY paletteChanged)

    Q_PROPERTY(QColor chassisGradientTop READ chassisGradientTop NOTIFY paletteChanged)
    Q_PROPERTY(QColor chassisGradientMiddle READ chassisGradientMiddle NOTIFY paletteChanged)
    Q_PROPERTY(double chassisGradientMiddleLocation READ chassisGradientMiddleLocation NOTIFY
                   paletteChanged)
    Q_PROPERTY(QColor chassisGradientBottom READ chassisGradientBottom NOTIFY paletteChanged)
    Q_PROPERTY(double windowSheenOpacity READ windowSheenOpacity NOTIFY paletteChanged)
    Q_PROPERTY(QColor sheenTopColor READ sheenTopColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor wellColor READ wellColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor wellRimTop READ wellRimTop NOTIFY paletteChanged)
    Q_PROPERTY(QColor wellRimBottom READ wellRimBottom NOTIFY paletteChanged)
    Q_PROPERTY(QColor grilleColor READ grilleColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor titleColor READ titleColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor secondaryTextColor READ secondaryTextColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor trackpadSurfaceColor READ trackpadSurfaceColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor trackpadIconColor READ trackpadIconColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor trackpadTextColor READ trackpadTextColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor trackpadBorderColor READ trackpadBorderColor NOTIFY paletteChanged)
    // The swatch of the stored chassis choice ("auto" and unrecognised: primaryLabelColor).
    Q_PROPERTY(QColor swatchColor READ swatchColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor primaryLabelColor READ primaryLabelColor NOTIFY paletteChanged)

    // The desktop's standard named colours for the current appearance.
    Q_PROPERTY(QColor green READ green NOTIFY paletteChanged)
    Q_PROPERTY(QColor orange READ orange NOTIFY paletteChanged)
    Q_PROPERTY(QColor red READ red NOTIFY paletteChanged)
    Q_PROPERTY(QColor blue READ blue NOTIFY paletteChanged)
    // The desktop's accent (selection) colour, for switches that are on.
    Q_PROPERTY(QColor accentColor READ accentColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor yellow READ yellow NOTIFY paletteChanged)
    Q_PROPERTY(QColor purple READ purple NOTIFY paletteChanged)
    Q_PROPERTY(QColor label READ label NOTIFY paletteChanged)
    Q_PROPERTY(QColor secondaryLabel READ secondaryLabel NOTIFY paletteChanged)
    Q_PROPERTY(QColor tertiaryLabel READ tertiaryLabel NOTIFY paletteChanged)
    // Pop-up menus and panels drawn by the program itself, for the current appearance.
    Q_PROPERTY(QColor menuBackgroundColor READ menuBackgroundColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor menuBorderColor READ menuBorderColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor menuHighlightColor READ menuHighlightColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor separatorColor READ separatorColor NOTIFY paletteChanged)

    // Inks that must read on the chassis (4.5:1 for text, 3:1 for the focus ring): the
    // palette's own colour where it does, else a variant of the same hue.
    Q_PROPERTY(QColor footerTextColor READ footerTextColor NOTIFY paletteChanged)
    // Under the footer's texts (clear where the body alone lets them read).
    Q_PROPERTY(QColor footerChipColor READ footerChipColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor warningColor READ warningColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor focusRingColor READ focusRingColor NOTIFY paletteChanged)
    // The header capsule: a film dark enough for its white text on every chassis.
    Q_PROPERTY(QColor capsuleMaterialColor READ capsuleMaterialColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor capsuleTextColor READ capsuleTextColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor capsuleCountColor READ capsuleCountColor NOTIFY paletteChanged)
    // The same for the program's own menus and the tray panel.
    Q_PROPERTY(QColor menuWarningColor READ menuWarningColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor menuFocusRingColor READ menuFocusRingColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor tertiaryText READ tertiaryText NOTIFY paletteChanged)
    // Links in the program's own windows (the about window), on the panel's fill.
    Q_PROPERTY(QColor linkColor READ linkColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor panelBackgroundColor READ panelBackgroundColor NOTIFY paletteChanged)

public:
    ThemePalette(SettingsStore& settings, SystemAppearance& appearance, QObject* parent = nullptr);

    const MacTheme& theme() const { return theme_; }
    ColorScheme colorScheme() const { return appearance_.colorScheme(); }
    const SystemColors& systemColors() const { return system_; }

    QString chassisColorRaw() const;
    void setChassisColorRaw(const QString& raw);
    QString keyboardStyleRaw() const;
    void setKeyboardStyleRaw(const QString& raw);
    QString selectedChassisRaw() const;
    QString selectedKeyboardStyleRaw() const;
    QString selectedChassisName() const;
    QString keyboardStyleName() const;
    QVariantList chassisChoices() const;
    QVariantList keyboardStyleChoices() const;

    bool isDarkAppearance() const { return colorScheme() == ColorScheme::dark; }
    QString chassis() const { return QString::fromLatin1(rawValue(theme_.chassis)); }
    QString keyboardStyle() const { return QString::fromLatin1(rawValue(theme_.keyboardStyle)); }
    bool isLightChassis() const { return theme_.isLightChassis(); }

    QColor chassisGradientTop() const { return theme_.chassisGradient().front().color; }
    QColor chassisGradientMiddle() const { return theme_.chassisGradient()[1].color; }
    double chassisGradientMiddleLocation() const { return theme_.chassisGradient()[1].location; }
    QColor chassisGradientBottom() const { return theme_.chassisGradient().back().color; }
    double windowSheenOpacity() const { return theme_.windowSheenOpacity(); }
    QColor sheenTopColor() const;
    QColor wellColor() const { return theme_.wellColor(); }
    QColor wellRimTop() const { return theme_.wellRimGradient().front().color; }
    QColor wellRimBottom() const { return theme_.wellRimGradient().back().color; }
    QColor grilleColor() const { return theme_.grilleColor(); }
    QColor titleColor() const { return theme_.titleColor(); }
    QColor secondaryTextColor() const { return theme_.secondaryTextColor(); }
    QColor trackpadSurfaceColor() const { return theme_.trackpadSurfaceColor(); }
    QColor trackpadIconColor() const { return theme_.trackpadIconColor(); }
    QColor trackpadTextColor() const { return theme_.trackpadTextColor(); }
    QColor trackpadBorderColor() const { return theme_.trackpadBorderColor(); }
    QColor swatchColor() const;
    QColor primaryLabelColor() const { return appearance_.primaryLabelColor(); }

    QColor green() const { return system_.green; }
    QColor orange() const { return system_.orange; }
    QColor red() const { return system_.red; }
    QColor blue() const { return system_.blue; }
    QColor yellow() const { return system_.yellow; }
    QColor purple() const { return system_.purple; }
    QColor label() const { return system_.label; }
    // Readable on the menu background (the desktop's own value where it already is).
    QColor secondaryLabel() const;
    QColor tertiaryLabel() const { return system_.tertiaryLabel; }
    QColor accentColor() const;
    QColor menuBackgroundColor() const { return system_.menuBackground; }
    QColor menuBorderColor() const { return system_.menuBorder; }
    QColor menuHighlightColor() const { return system_.menuHighlight; }
    QColor separatorColor() const { return system_.separator; }

    // What text on the window's body is drawn over: the three chassis stops and the sheen.
    QList<QColor> chassisBackdrops() const;
    // What the footer line is drawn over: the bottom of the body under the well's shadow.
    QList<QColor> footerBackdrops() const;
    QColor footerTextColor() const;
    QColor footerChipColor() const;
    QColor warningColor() const;
    QColor focusRingColor() const;
    QColor capsuleMaterialColor() const;
    QColor capsuleTextColor() const;
    QColor capsuleCountColor() const;
    QColor menuWarningColor() const;
    QColor menuFocusRingColor() const;
    QColor tertiaryText() const;
    QColor linkColor() const;
    // The tray panel's own fill.
    QColor panelBackgroundColor() const;
    // What the menus' and the panel's texts are drawn on.
    QList<QColor> menuBackdrops() const;
    // A fill of that tint under a white label that reads on it (the tint, or a darker one).
    Q_INVOKABLE QColor fillUnderWhite(const QColor& tint) const;

    // The colour with its opacity multiplied by factor (QML has no such helper in 6.4).
    Q_INVOKABLE QColor faded(const QColor& color, double factor) const;
    // The swatch of any raw chassis value (unrecognised: the "auto" swatch).
    Q_INVOKABLE QColor swatchColorOf(const QString& raw) const;

signals:
    void choicesChanged();
    // The resolved theme, the appearance or the swatch changed.
    void paletteChanged();

private:
    void recompute();

    SettingsStore& settings_;
    SystemAppearance& appearance_;
    MacTheme theme_;
    SystemColors system_;
};

} // namespace pulcro
