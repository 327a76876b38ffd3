/*
 * Checks how a palette turns two stored choices, chassis colour and keyboard style, and the
 * system's light or dark scheme into the names and colours to draw. Tests change the settings
 * store, the appearance or the palette's setters, then read the palette back with no event loop in
 * between, so results and signals have to be there when the call returns.
 */
#include "appearance/ThemePalette.h"
#include "appearance/ColorNotation.h"
#include "model/SettingsKeys.h"
#include "model/SettingsStore.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pulcro {
namespace {

class ThemePaletteTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Members are built in this order and destroyed in reverse, so the palette, which is given the
    // store and the appearance, comes last and goes first.
    SettingsStore settings{dir.filePath("settings.json")};
    FixedSystemAppearance appearance{ColorScheme::dark};
    ThemePalette palette{settings, appearance};
};

TEST_F(ThemePaletteTest, autoSwatchIsTheLabelColourWhileThePictureFollowsTheAppearance) {
    EXPECT_EQ(palette.chassisColorRaw(), "auto");
    EXPECT_EQ(palette.chassis(), "space_gray");
    EXPECT_EQ(palette.keyboardStyle(), "dark");
    EXPECT_EQ(palette.swatchColor(), appearance.primaryLabelColor());

    QSignalSpy changed(&palette, &ThemePalette::paletteChanged);
    appearance.setColorScheme(ColorScheme::light);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(palette.chassis(), "silver");
    EXPECT_EQ(palette.keyboardStyle(), "light");
    EXPECT_FALSE(palette.isDarkAppearance());
    // Read anew from the appearance, so the swatch is compared with the label colour after the
    // switch to light.
    EXPECT_EQ(palette.swatchColor(), appearance.primaryLabelColor());
    EXPECT_EQ(palette.wellColor(), color::rgb(0.62, 0.62, 0.64));
}

TEST_F(ThemePaletteTest, choicesAreStoredAndAnyWriterIsSeenAtOnce) {
    QSignalSpy choices(&palette, &ThemePalette::choicesChanged);
    palette.setChassisColorRaw(QStringLiteral("midnight"));
    palette.setKeyboardStyleRaw(QStringLiteral("light"));
    EXPECT_EQ(settings.readText(settings::chassisColor), QStringLiteral("midnight"));
    EXPECT_EQ(settings.readText(settings::keyboardStyle), QStringLiteral("light"));
    // One signal for each setter call: midnight, then light.
    EXPECT_EQ(choices.count(), 2);
    EXPECT_EQ(palette.chassis(), "midnight");
    EXPECT_FALSE(palette.isLightChassis());
    EXPECT_EQ(palette.keyboardStyle(), "light");
    EXPECT_EQ(palette.swatchColor(), color::rgb(0.12, 0.16, 0.21));

    // Another view (the menu panel) writes the store directly.
    settings.writeText(settings::chassisColor, QStringLiteral("gold"));
    EXPECT_EQ(palette.chassis(), "gold");
    EXPECT_EQ(palette.selectedChassisRaw(), "gold");
}

TEST_F(ThemePaletteTest, unrecognisedStoredChoicesShowAndDrawAsAuto) {
    settings.writeText(settings::chassisColor, QStringLiteral("purple"));
    settings.writeText(settings::keyboardStyle, QString());
    EXPECT_EQ(palette.chassisColorRaw(), "purple"); // kept as stored
    // The raw getter returns the stored text while the selected one falls back to auto.
    EXPECT_EQ(palette.selectedChassisRaw(), "auto");
    EXPECT_EQ(palette.selectedKeyboardStyleRaw(), "auto");
    // Auto resolves to space_gray here because the fixture starts in the dark scheme.
    EXPECT_EQ(palette.chassis(), "space_gray");
    EXPECT_EQ(palette.swatchColor(), appearance.primaryLabelColor());
}

TEST_F(ThemePaletteTest, pickerListsInOrder) {
    const QVariantList chassis = palette.chassisChoices();
    // Asserted, since a shorter list would put index 6 out of range.
    ASSERT_EQ(chassis.size(), 7);
    EXPECT_EQ(chassis[0].toMap()["raw"], "auto");
    EXPECT_EQ(chassis[6].toMap()["displayName"], "Sky Blue");
    const QVariantList styles = palette.keyboardStyleChoices();
    ASSERT_EQ(styles.size(), 3);
    EXPECT_EQ(styles[2].toMap()["displayName"], "Blancas");
    EXPECT_EQ(styles[2].toMap()["raw"], "light");
}

} // namespace
} // namespace pulcro
