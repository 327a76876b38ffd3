/*
 * Turns the stored chassis and key-style strings plus the desktop appearance into a concrete
 * theme, and derives the drawing colours from it. resolvedTheme replaces both "auto" choices
 * first; the MacTheme methods then pick colours from the chassis alone. Some have a value for each
 * light body, others only split light from dark through isLightChassis. No method changes the
 * theme, so they can be called in any order.
 */
#include "MacTheme.h"

#include "ColorNotation.h"
#include "MacKeyboardStylePreference.h"

namespace pulcro {

using namespace color;

// The switch names every enumerator and has no default, so compiler switch warnings can point out
// a newly added colour that has not been classified.
bool MacTheme::isLightChassis() const {
    switch (chassis) {
    case MacChassisColor::silver:
    case MacChassisColor::starlight:
    case MacChassisColor::gold:
    case MacChassisColor::skyBlue:
        return true;
    case MacChassisColor::automatic:
    case MacChassisColor::spaceGray:
    case MacChassisColor::midnight:
        break;
    }
    return false;
}

// ThemePalette reads the front, second and back stops by position, so each gradient needs at least
// two stops, ordered from top to bottom. An unresolved automatic gets the space gray gradient.
Gradient MacTheme::chassisGradient() const {
    switch (chassis) {
    case MacChassisColor::silver:
        return {
            {0, rgb(0.84, 0.84, 0.86)}, {0.55, rgb(0.76, 0.76, 0.78)}, {1, rgb(0.68, 0.68, 0.70)}};
    case MacChassisColor::midnight:
        return {
            {0, rgb(0.15, 0.20, 0.27)}, {0.58, rgb(0.11, 0.15, 0.20)}, {1, rgb(0.07, 0.10, 0.14)}};
    case MacChassisColor::starlight:
        return {
            {0, rgb(0.88, 0.84, 0.74)}, {0.55, rgb(0.78, 0.72, 0.61)}, {1, rgb(0.67, 0.61, 0.51)}};
    case MacChassisColor::gold:
        return {
            {0, rgb(0.86, 0.72, 0.54)}, {0.58, rgb(0.74, 0.58, 0.42)}, {1, rgb(0.60, 0.45, 0.31)}};
    case MacChassisColor::skyBlue:
        return {
            {0, rgb(0.68, 0.78, 0.84)}, {0.56, rgb(0.55, 0.67, 0.74)}, {1, rgb(0.43, 0.55, 0.63)}};
    case MacChassisColor::automatic:
    case MacChassisColor::spaceGray:
        break;
    }
    return {{0, rgb(0.22, 0.22, 0.24)}, {0.55, rgb(0.17, 0.17, 0.19)}, {1, rgb(0.12, 0.12, 0.14)}};
}

// This is only the alpha; ThemePalette::sheenTopColor applies it to white and includes the result
// in its contrast checks.
double MacTheme::windowSheenOpacity() const {
    return isLightChassis() ? 0.35 : 0.06;
}

QColor MacTheme::wellColor() const {
    switch (chassis) {
    case MacChassisColor::silver:
        return rgb(0.62, 0.62, 0.64);
    case MacChassisColor::starlight:
        return rgb(0.62, 0.57, 0.48);
    case MacChassisColor::gold:
        return rgb(0.56, 0.42, 0.30);
    case MacChassisColor::skyBlue:
        return rgb(0.42, 0.53, 0.60);
    case MacChassisColor::automatic:
    case MacChassisColor::spaceGray:
    case MacChassisColor::midnight:
        break;
    }
    // The dark bodies share one near-black well, while each light body has a darker shade of its
    // own hue.
    return rgb(0.08, 0.08, 0.09);
}

// Light bodies get a bright top edge and a shaded bottom edge. On dark ones both ends are faint
// white, since a black edge would hardly show there.
Gradient MacTheme::wellRimGradient() const {
    if (isLightChassis())
        return {{0, whiteAt(0.65)}, {1, blackAt(0.14)}};
    return {{0, whiteAt(0.10)}, {1, whiteAt(0.03)}};
}

QColor MacTheme::grilleColor() const {
    return isLightChassis() ? blackAt(0.22) : blackAt(0.5);
}

QColor MacTheme::titleColor() const {
    return isLightChassis() ? grey(0.08) : whiteAt(0.9);
}

// On dark bodies this is translucent white, so its contrast depends on what lies beneath.
// ThemePalette::footerTextColor strengthens it where 4.5:1 is not met.
QColor MacTheme::secondaryTextColor() const {
    return isLightChassis() ? grey(0.28) : whiteAt(0.4);
}

QColor MacTheme::trackpadSurfaceColor() const {
    switch (chassis) {
    case MacChassisColor::silver:
        return rgb(0.77, 0.77, 0.79);
    case MacChassisColor::starlight:
        return rgb(0.80, 0.74, 0.64);
    case MacChassisColor::gold:
        return rgb(0.76, 0.60, 0.44);
    case MacChassisColor::skyBlue:
        return rgb(0.58, 0.69, 0.76);
    case MacChassisColor::automatic:
    case MacChassisColor::spaceGray:
    case MacChassisColor::midnight:
        break;
    }
    return rgb(0.18, 0.18, 0.20);
}

QColor MacTheme::trackpadIconColor() const {
    return isLightChassis() ? grey(0.28) : whiteAt(0.4);
}

QColor MacTheme::trackpadTextColor() const {
    // 4.5:1 on every trackpad surface, with room for a resting trackpad's dim.
    return isLightChassis() ? grey(0.14) : whiteAt(0.6);
}

QColor MacTheme::trackpadBorderColor() const {
    return isLightChassis() ? blackAt(0.18) : whiteAt(0.09);
}

// Chassis and keys are resolved independently. With "gold", "auto" and a dark desktop the result
// is a gold body with dark keys: automatic keys follow the desktop, not the body's brightness.
MacTheme resolvedTheme(const QString& chassisRaw, const QString& keyboardStyleRaw,
                       ColorScheme scheme) {
    const bool dark = scheme == ColorScheme::dark;
    MacTheme theme;
    const MacChassisColor chassis =
        macChassisColorFromRawValue(chassisRaw).value_or(MacChassisColor::automatic);
    // Replacing automatic here is what lets the palette methods work with a concrete body: space
    // gray on a dark desktop, silver otherwise.
    theme.chassis = chassis != MacChassisColor::automatic
                        ? chassis
                        : (dark ? MacChassisColor::spaceGray : MacChassisColor::silver);
    switch (macKeyboardStylePreferenceFromRawValue(keyboardStyleRaw)
                .value_or(MacKeyboardStylePreference::automatic)) {
    case MacKeyboardStylePreference::dark:
        theme.keyboardStyle = MacKeyboardStyle::dark;
        break;
    case MacKeyboardStylePreference::light:
        theme.keyboardStyle = MacKeyboardStyle::light;
        break;
    case MacKeyboardStylePreference::automatic:
        theme.keyboardStyle = dark ? MacKeyboardStyle::dark : MacKeyboardStyle::light;
        break;
    }
    return theme;
}

} // namespace pulcro
