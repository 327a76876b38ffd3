/*
 * Drives the about window's model with simulated services in place of a desktop. The platform
 * supplies the version and the image paths, the palette carries the appearance, and a callback
 * collects the web links that would be opened. The privacy note takes another route and shows up
 * in the platform's call log instead.
 */
#include "ui/about/AboutModel.h"
#include "appearance/ThemePalette.h"
#include "model/SettingsStore.h"
#include "platform/SystemAppearance.h"
#include "platform/testing/SimulatedPlatform.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace pulcro {
namespace {

// What the about window shows and where its links go, without a window.
TEST(AboutModel, showsTheVersionAndTheImageOfTheAppearanceAndOpensItsLinks) {
    QTemporaryDir dir;
    SettingsStore settings(dir.filePath("settings.json"));
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::dark ? "dark" : "light");
        // A fresh platform for each appearance, so the call log starts empty and the exact count
        // of 1 below holds on the second pass too.
        SimulatedPlatform platform;
        platform.programVersion = QStringLiteral("2.0.1");
        platform.resources["icon-dark.svg"] = "/res/icon-dark.svg";
        platform.resources["icon-light.png"] = "/res/icon-light.png";
        FixedSystemAppearance appearance(scheme);
        ThemePalette palette(settings, appearance);
        // Declared before the model, whose callback keeps a reference to it.
        std::vector<QUrl> opened;
        AboutModel model(platform.resourceLocator(), platform.workspace(), palette,
                         [&](const QUrl& url) { opened.push_back(url); });

        EXPECT_EQ(model.version(), QStringLiteral("2.0.1"));
        // The dark image is an SVG here and the light one only a PNG: each is found.
        EXPECT_EQ(model.imageSource(), scheme == ColorScheme::dark
                                           ? QStringLiteral("file:///res/icon-dark.svg")
                                           : QStringLiteral("file:///res/icon-light.png"));

        model.openProjectPage();
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened.front(), QUrl(QStringLiteral("https://github.com/pulcro/pulcro")));
        EXPECT_TRUE(model.canOpenPrivacyNote());
        model.openPrivacyNote();
        const auto calls = platform.calls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "open privacyNote"), 1);
        EXPECT_EQ(opened.size(), 1u) << "the privacy note is the help page's, not a web page";
    }
}

TEST(AboutModel, withoutAnImageOrAVersionBothAreEmpty) {
    QTemporaryDir dir;
    SettingsStore settings(dir.filePath("settings.json"));
    // Neither a version nor any resource is set here, so the model has to answer with empty
    // strings rather than a path to an image that is not there.
    SimulatedPlatform platform;
    FixedSystemAppearance appearance;
    ThemePalette palette(settings, appearance);
    AboutModel model(platform.resourceLocator(), platform.workspace(), palette, [](const QUrl&) {});
    EXPECT_TRUE(model.version().isEmpty());
    EXPECT_TRUE(model.imageSource().isEmpty());
}

} // namespace
} // namespace pulcro
