/*
 * Pins the theme's data and the rules for choosing it: the stored names of the chassis and
 * keyboard choices, how a stored pair plus the system's colour scheme resolves to a theme, and the
 * colours that theme yields. Expected values are written out in tables, so a change to the palette
 * has to be made here as well. Colours go through sameColor(), which tolerates the rounding inside
 * QColor but not a change of one hundredth.
 */
#include "appearance/ColorNotation.h"
#include "appearance/MacKeyboardStylePreference.h"
#include "appearance/MacTheme.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pulcro {
namespace {

using namespace color;

::testing::AssertionResult sameColor(const QColor& actual, const QColor& expected) {
    // QColor rounds components to 16 bits, an error of about 0.00001, while the tables move in
    // steps of 0.01. A tolerance of 0.0005 lies well between: 0.38 read back passes, 0.39 fails.
    const auto near = [](float a, float b) { return std::abs(a - b) < 0.0005f; };
    // Alpha counts too, since some of the expected colours differ in nothing but their opacity.
    if (near(actual.redF(), expected.redF()) && near(actual.greenF(), expected.greenF()) &&
        near(actual.blueF(), expected.blueF()) && near(actual.alphaF(), expected.alphaF()))
        return ::testing::AssertionSuccess();
    // The message shows 8 bits a channel, so two colours that differ by less than 1/255 can fail
    // here and still print the same.
    return ::testing::AssertionFailure()
           << actual.name(QColor::HexArgb).toStdString() << " instead of "
           << expected.name(QColor::HexArgb).toStdString();
}

TEST(ChassisColor, rawValuesNamesAndSwatchesInPickerOrder) {
    // The automatic choice has no colour of its own; its swatch is whatever label colour the
    // caller passes in.
    const QColor label = blackAt(0.85);
    struct Row {
        MacChassisColor chassis;
        const char* raw;
        const char* name;
        QColor swatch;
    };
    // The order of the rows is part of the test, as they are compared by index with the list of
    // choices. The raw strings are the form that is parsed back, so they must stay stable even if
    // a display name changes.
    const Row rows[] = {
        {MacChassisColor::automatic, "auto", "Automático", label},
        {MacChassisColor::spaceGray, "space_gray", "Space Gray", rgb(0.38, 0.38, 0.40)},
        {MacChassisColor::silver, "silver", "Silver", rgb(0.85, 0.85, 0.87)},
        {MacChassisColor::midnight, "midnight", "Midnight", rgb(0.12, 0.16, 0.21)},
        {MacChassisColor::starlight, "starlight", "Starlight", rgb(0.88, 0.82, 0.70)},
        {MacChassisColor::gold, "gold", "Gold", rgb(0.86, 0.68, 0.48)},
        {MacChassisColor::skyBlue, "sky_blue", "Sky Blue", rgb(0.63, 0.75, 0.82)},
    };
    // Fatal, because the loop uses one index for both lists. It also fails when a chassis is added
    // without a row here.
    ASSERT_EQ(std::size(rows), kAllMacChassisColors.size());
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].raw);
        EXPECT_EQ(kAllMacChassisColors[i], rows[i].chassis);
        // Compares the text; a plain equality on C strings would compare addresses.
        EXPECT_STREQ(rawValue(rows[i].chassis), rows[i].raw);
        // Together with the line above this makes the round trip: chassis to raw string and back.
        EXPECT_EQ(macChassisColorFromRawValue(QString::fromUtf8(rows[i].raw)), rows[i].chassis);
        EXPECT_EQ(displayName(rows[i].chassis), QString::fromUtf8(rows[i].name));
        EXPECT_TRUE(sameColor(swatchColor(rows[i].chassis, label), rows[i].swatch));
    }
    // Matching is exact: another case, a space in place of the underscore, the enumerator's
    // spelling or a trailing blank is no match. The result is then nullopt and not a default,
    // which leaves the fallback to the caller.
    for (const char* unknown : {"", "Silver", "space gray", "spaceGray", "auto "})
        EXPECT_EQ(macChassisColorFromRawValue(QString::fromUtf8(unknown)), std::nullopt) << unknown;
}

TEST(KeyboardStylePreference, rawValuesAndNamesInPickerOrder) {
    const std::pair<const char*, const char*> rows[] = {
        {"auto", "Automático"}, {"dark", "Oscuras"}, {"light", "Blancas"}};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto p = kAllMacKeyboardStylePreferences[i];
        EXPECT_STREQ(rawValue(p), rows[i].first);
        EXPECT_EQ(displayName(p), QString::fromUtf8(rows[i].second));
        EXPECT_EQ(macKeyboardStylePreferenceFromRawValue(QString::fromUtf8(rows[i].first)), p);
    }
    // The stored form is lower case, so a capital letter is enough to be unknown.
    EXPECT_EQ(macKeyboardStylePreferenceFromRawValue(QStringLiteral("Dark")), std::nullopt);
}

// Chassis and keyboard style are resolved separately. An explicit choice wins over the system's
// scheme, while auto, empty, missing and unknown strings all follow it: dark gives space gray with
// dark keys, light gives silver with light keys.
TEST(ResolvedTheme, followsTheAppearanceOnlyForAutoAndUnrecognisedChoices) {
    using C = MacChassisColor;
    using S = MacKeyboardStyle;
    struct Row {
        const char* chassis;
        const char* style;
        ColorScheme scheme;
        C wantChassis;
        S wantStyle;
    };
    // "Blancas" is a display name and not a raw value, so it counts as unknown. The rows with one
    // explicit side show the independence: starlight with auto under a dark scheme keeps its light
    // chassis but gets dark keys.
    const Row rows[] = {
        {"auto", "auto", ColorScheme::dark, C::spaceGray, S::dark},
        {"auto", "auto", ColorScheme::light, C::silver, S::light},
        {"", "", ColorScheme::dark, C::spaceGray, S::dark},
        {"", "", ColorScheme::light, C::silver, S::light},
        {"bogus", "Blancas", ColorScheme::light, C::silver, S::light},
        {nullptr, nullptr, ColorScheme::dark, C::spaceGray, S::dark}, // missing
        {"midnight", "light", ColorScheme::dark, C::midnight, S::light},
        {"gold", "dark", ColorScheme::light, C::gold, S::dark},
        {"space_gray", "light", ColorScheme::light, C::spaceGray, S::light},
        {"silver", "dark", ColorScheme::dark, C::silver, S::dark},
        {"starlight", "auto", ColorScheme::dark, C::starlight, S::dark},
        {"sky_blue", "auto", ColorScheme::light, C::skyBlue, S::light},
    };
    for (const Row& r : rows) {
        // A null pointer becomes a null QString, distinct from the empty string of the rows above
        // it, so both forms of a missing setting are covered.
        const QString chassis = r.chassis ? QString::fromUtf8(r.chassis) : QString();
        const QString style = r.style ? QString::fromUtf8(r.style) : QString();
        SCOPED_TRACE(chassis.toStdString() + "/" + style.toStdString());
        const MacTheme t = resolvedTheme(chassis, style, r.scheme);
        EXPECT_EQ(t.chassis, r.wantChassis);
        EXPECT_EQ(t.keyboardStyle, r.wantStyle);
    }
}

TEST(Palette, everyEntryOfEveryChassis) {
    using C = MacChassisColor;
    // Holds what is particular to a chassis. The remaining colours depend only on whether it is
    // light or dark, so the loop derives them from the light flag.
    struct Row {
        C chassis;
        bool light;
        Gradient body;
        QColor well, trackpad;
    };
    // An automatic chassis that was never resolved is expected to look like space gray. Midnight
    // has its own body gradient but shares space gray's well and trackpad colours.
    const Row rows[] = {
        {C::spaceGray,
         false,
         {{0, rgb(0.22, 0.22, 0.24)}, {0.55, rgb(0.17, 0.17, 0.19)}, {1, rgb(0.12, 0.12, 0.14)}},
         rgb(0.08, 0.08, 0.09),
         rgb(0.18, 0.18, 0.20)},
        {C::automatic,
         false,
         {{0, rgb(0.22, 0.22, 0.24)}, {0.55, rgb(0.17, 0.17, 0.19)}, {1, rgb(0.12, 0.12, 0.14)}},
         rgb(0.08, 0.08, 0.09),
         rgb(0.18, 0.18, 0.20)},
        {C::silver,
         true,
         {{0, rgb(0.84, 0.84, 0.86)}, {0.55, rgb(0.76, 0.76, 0.78)}, {1, rgb(0.68, 0.68, 0.70)}},
         rgb(0.62, 0.62, 0.64),
         rgb(0.77, 0.77, 0.79)},
        {C::midnight,
         false,
         {{0, rgb(0.15, 0.20, 0.27)}, {0.58, rgb(0.11, 0.15, 0.20)}, {1, rgb(0.07, 0.10, 0.14)}},
         rgb(0.08, 0.08, 0.09),
         rgb(0.18, 0.18, 0.20)},
        {C::starlight,
         true,
         {{0, rgb(0.88, 0.84, 0.74)}, {0.55, rgb(0.78, 0.72, 0.61)}, {1, rgb(0.67, 0.61, 0.51)}},
         rgb(0.62, 0.57, 0.48),
         rgb(0.80, 0.74, 0.64)},
        {C::gold,
         true,
         {{0, rgb(0.86, 0.72, 0.54)}, {0.58, rgb(0.74, 0.58, 0.42)}, {1, rgb(0.60, 0.45, 0.31)}},
         rgb(0.56, 0.42, 0.30),
         rgb(0.76, 0.60, 0.44)},
        {C::skyBlue,
         true,
         {{0, rgb(0.68, 0.78, 0.84)}, {0.56, rgb(0.55, 0.67, 0.74)}, {1, rgb(0.43, 0.55, 0.63)}},
         rgb(0.42, 0.53, 0.60),
         rgb(0.58, 0.69, 0.76)},
    };
    for (const Row& r : rows) {
        // Both styles are checked against the same row, so the colour of the keys must not affect
        // any of the chassis colours below.
        for (MacKeyboardStyle style : {MacKeyboardStyle::dark, MacKeyboardStyle::light}) {
            SCOPED_TRACE(std::string(rawValue(r.chassis)) + " " + rawValue(style));
            // Built directly and not through resolvedTheme(), which is how the automatic value can
            // get here at all.
            const MacTheme t{r.chassis, style};
            EXPECT_EQ(t.isLightChassis(), r.light);
            const Gradient body = t.chassisGradient();
            // Fatal because the loop indexes three stops; a shorter gradient would be read past
            // its end.
            ASSERT_EQ(body.size(), 3u);
            for (std::size_t i = 0; i < 3; ++i) {
                EXPECT_DOUBLE_EQ(body[i].location, r.body[i].location);
                EXPECT_TRUE(sameColor(body[i].color, r.body[i].color));
            }
            EXPECT_TRUE(sameColor(t.wellColor(), r.well));
            EXPECT_TRUE(sameColor(t.trackpadSurfaceColor(), r.trackpad));
            // The sheen is much stronger on light bodies, 0.35 against 0.06.
            EXPECT_DOUBLE_EQ(t.windowSheenOpacity(), r.light ? 0.35 : 0.06);
            const Gradient rim = t.wellRimGradient();
            ASSERT_EQ(rim.size(), 2u);
            EXPECT_DOUBLE_EQ(rim[0].location, 0);
            EXPECT_DOUBLE_EQ(rim[1].location, 1);
            // The first stop is white on both kinds of body; the second turns to black on light
            // ones and stays a faint white on dark ones.
            EXPECT_TRUE(sameColor(rim[0].color, r.light ? whiteAt(0.65) : whiteAt(0.10)));
            EXPECT_TRUE(sameColor(rim[1].color, r.light ? blackAt(0.14) : whiteAt(0.03)));
            EXPECT_TRUE(sameColor(t.grilleColor(), r.light ? blackAt(0.22) : blackAt(0.5)));
            EXPECT_TRUE(sameColor(t.titleColor(), r.light ? grey(0.08) : whiteAt(0.9)));
            // Secondary text and the trackpad icon share one expected value, while the trackpad's
            // text is stronger: a darker grey on light bodies, a more opaque white on dark ones.
            EXPECT_TRUE(sameColor(t.secondaryTextColor(), r.light ? grey(0.28) : whiteAt(0.4)));
            EXPECT_TRUE(sameColor(t.trackpadIconColor(), r.light ? grey(0.28) : whiteAt(0.4)));
            EXPECT_TRUE(sameColor(t.trackpadTextColor(), r.light ? grey(0.14) : whiteAt(0.6)));
            EXPECT_TRUE(
                sameColor(t.trackpadBorderColor(), r.light ? blackAt(0.18) : whiteAt(0.09)));
        }
    }
}

} // namespace
} // namespace pulcro
