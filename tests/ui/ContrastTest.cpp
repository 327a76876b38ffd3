/*
 * Checks that text can be read as it is really drawn, by measuring contrast on grabbed pictures
 * instead of on colour constants. Each test builds a whole app on a simulated platform, with a
 * fixed appearance and a settings file in a temporary folder, and then drives it into the state
 * whose texts it wants. The order is fixed: set the state, wait until the picture stops changing,
 * find the items by name, measure them in that same picture. A picture grabbed before the last
 * state change would be measured at positions that no longer match. Two environment variables
 * optionally save the pictures and the measured ratios.
 */
#include "LeakCheckPause.h"
#include "MainLoopWait.h"
#include "QuickItemTree.h"
#include "RenderedContrast.h"
#include "app/PulcroApp.h"
#include "app/TrayItem.h"
#include "i18n/Translations.h"
#include "model/SettingsKeys.h"
#include "platform/testing/SimulatedPlatform.h"
#include "ui/keyboard/VirtualKeyboardItem.h"
#include "ui/main/ContentViewModel.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace pulcro {
namespace {

using testing::itemNamed;
using testing::renderedContrast;
using testing::waitUntilStill;

using Look = std::tuple<ColorScheme, const char* /*chassis*/, const char* /*key style*/>;

// Gives names such as dark_space_gray_light_keys. GoogleTest accepts only letters, digits and
// underscores here, and the same name also labels the saved pictures and the report, so a change
// renames those too.
std::string lookName(const ::testing::TestParamInfo<Look>& info) {
    std::string name = std::get<0>(info.param) == ColorScheme::dark ? "dark_" : "light_";
    name += std::get<1>(info.param);
    name += std::string("_") + std::get<2>(info.param) + "_keys";
    return name;
}

// Every text of the main window, measured on the picture it draws, in one chassis, key style
// and appearance: the warnings, the lock button's label in both tints, the capsule and the
// footer lines.
class MainWindowContrast : public ::testing::TestWithParam<Look> {
protected:
    // A fatal failure here skips the test body but still runs TearDown(), possibly with app empty.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The app takes ownership below; this raw pointer is kept so a test can change the
        // simulated conditions while the app runs. It dangles once the app is gone.
        sim = new SimulatedPlatform;
        auto settings = std::make_unique<SettingsStore>(dir.filePath("settings.json"));
        // All settings are written before the store is moved into the app, because the local
        // pointer is null after the move.
        settings->writeBool(settings::onboardingComplete, true);
        settings->writeText(settings::chassisColor, QString::fromLatin1(std::get<1>(GetParam())));
        settings->writeText(settings::keyboardStyle, QString::fromLatin1(std::get<2>(GetParam())));
        app = std::make_unique<PulcroApp>(
            std::unique_ptr<Platform>(sim), std::move(settings),
            std::make_unique<FixedSystemAppearance>(std::get<0>(GetParam())));
        ASSERT_TRUE(app->showWindows());
        window = app->mainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    // Destroys the app while the temporary folder still exists. After this, sim and window must
    // not be used. Resetting an empty app is harmless.
    void TearDown() override { app.reset(); }

    // The lambda stores each grab in last before handing it over, so the picture returned is the
    // very one judged still. If the wait fails, the failure is recorded but the last grab is still
    // returned and measured.
    QImage settled() {
        QImage last;
        EXPECT_TRUE(waitUntilStill([&] { return last = window->grabWindow(); }));
        return last;
    }
    // Each named text reads at 4.5:1 (all of these are under 18.66 px).
    void expectReadable(const QImage& picture, std::initializer_list<const char*> names) {
        // A fatal assertion leaves only this helper, so the names after a missing item are not
        // measured while the calling test goes on to its next state.
        for (const char* name : names) {
            QQuickItem* text = itemNamed(window->contentItem(), QString::fromLatin1(name));
            ASSERT_NE(text, nullptr) << name;
            ASSERT_TRUE(text->isVisible()) << name;
            const auto measured = renderedContrast(picture, text);
            EXPECT_GE(measured.ratio, contrast::kText)
                << name << ": " << measured.ink.name().toStdString() << " on "
                << measured.background.name().toStdString();
            // Recorded whether or not the ratio passed, with two decimals: 5.126 becomes 5.13. The
            // line has no state, so lockButtonText appears twice in a report, first unlocked and
            // then locked.
            ratios +=
                QStringLiteral("%1 %2\n").arg(QLatin1String(name)).arg(measured.ratio, 0, 'f', 2);
        }
    }
    // The legends of the drawn keys, each measured inside its key (less the edge): a letter, a
    // text key, a symbol on a modifier, and a number key's shifted character (its upper half) and
    // digit (its lower half). The "@" of 2 stands for the shifted characters: the 1-pixel stem of
    // the "!" of 1 falls between two pixel columns, so no pixel of it shows the ink, whatever it
    // is (the measure takes the farthest pixel as the ink). Esc and F1, hardware-only until a
    // detection pass, are drawn dimmed and outlined: their legends read too.
    void expectLegendsReadable(const QImage& picture, const char* state) {
        QQuickItem* keyboard = itemNamed(window->contentItem(), QStringLiteral("keyboard"));
        auto* keys = qobject_cast<VirtualKeyboardItem*>(itemNamed(window->contentItem(), "keys"));
        ASSERT_TRUE(keyboard && keys);
        struct Part {
            const char* name;
            int code;
            double top, bottom; // of the key's height
        };
        // Top and bottom are fractions of the key's height, so one key can be listed twice: KEY_2
        // is measured once for each of its two stacked legends.
        for (const Part& part :
             {Part{"letter A", KEY_A, 0, 1}, Part{"text tab", KEY_TAB, 0, 1},
              Part{"symbol shift", KEY_LEFTSHIFT, 0, 1}, Part{"shifted @", KEY_2, 0, 0.5},
              Part{"digit 2", KEY_2, 0.5, 1}, Part{"hardware-only esc", KEY_ESC, 0, 1},
              Part{"hardware-only F1", KEY_F1, 0, 1}}) {
            const QRectF key = keys->keyRect(part.code);
            ASSERT_FALSE(key.isEmpty()) << part.name;
            // Guards the premise of these two rows: if the keys were no longer drawn outlined, the
            // measure would pass without having tested the dimmed legends.
            if (part.code == KEY_ESC || part.code == KEY_F1) {
                ASSERT_TRUE(keys->drawsOutlined(part.code)) << state << " " << part.name;
            }
            // Trims one pixel from each side so that the key's edge is not taken for ink. For a
            // 40-high key, the upper half covers 1 to 19 and the lower half 21 to 39, which also
            // keeps the two legends of a number key apart.
            const QRectF area(key.x() + 1, key.y() + key.height() * part.top + 1, key.width() - 2,
                              key.height() * (part.bottom - part.top) - 2);
            // The grab covers the whole window, so the area is turned into scene coordinates
            // first. The rectangle from keyRect() is read as lying in the coordinates of the
            // keyboard item.
            const auto measured = renderedContrast(picture, keyboard->mapRectToScene(area));
            EXPECT_GE(measured.ratio, contrast::kText)
                << state << " " << part.name << ": " << measured.ink.name().toStdString() << " on "
                << measured.background.name().toStdString();
            ratios += QStringLiteral("%1 %2 %3\n")
                          .arg(QLatin1String(state), QLatin1String(part.name))
                          .arg(measured.ratio, 0, 'f', 2);
        }
    }
    // The picture, to PULCRO_SHOTS_DIR when that is set.
    void keep(const QImage& picture, const char* state) const {
        // An unset and an empty variable are treated alike: nothing is written.
        if (const QString folder = qEnvironmentVariable("PULCRO_SHOTS_DIR"); !folder.isEmpty()) {
            QDir().mkpath(folder);
            // The index 0 only completes the TestParamInfo, since lookName() reads nothing but the
            // parameter. A file is called, for example, main-light_gold_dark_keys-locked.png.
            picture.save(QStringLiteral("%1/main-%2-%3.png")
                             .arg(folder, QString::fromStdString(lookName({GetParam(), 0})),
                                  QLatin1String(state)));
        }
    }
    // Not a GoogleTest hook: the test body has to call it, after the last measurement. A body that
    // stops early at a fatal assertion adds nothing to the report.
    void TearDownRatios() {
        if (const QByteArray out = qgetenv("PULCRO_CONTRAST_REPORT"); !out.isEmpty()) {
            QFile f(QString::fromLocal8Bit(out));
            // Appends, because every look opens the same file in turn; each adds its name as a
            // heading and then its lines.
            if (f.open(QIODevice::Append))
                f.write(
                    (QString::fromStdString(lookName({GetParam(), 0})) + "\n" + ratios).toUtf8());
        }
    }

    // Declared first and so destroyed last, after the app whose settings file lies in it.
    QTemporaryDir dir;
    SimulatedPlatform* sim = nullptr;
    std::unique_ptr<PulcroApp> app;
    QQuickWindow* window = nullptr;
    QString ratios;
};

TEST_P(MainWindowContrast, everyTextReadsOnItsBackground) {
    // Unlocked after a refused lock, without the permission: both orange warnings.
    sim->tapAvailable = false;
    sim->accessGranted = false;
    app->contentViewModel().applicationActivated();
    // Access returns just for the lock() call, while the tap is still unavailable, so that the
    // lock is refused. Withdrawing it again and activating the application then brings the
    // permission warning up beside the refusal; both are asserted before anything is measured.
    sim->accessGranted = true;
    app->blocker().lock();
    sim->accessGranted = false;
    app->contentViewModel().applicationActivated();
    ASSERT_TRUE(app->contentViewModel().showsRefusal());
    ASSERT_TRUE(app->contentViewModel().showsPermissionWarning());
    app->blocker().setBlockTrackpad(true); // the resting trackpad and its caption
    const QImage unlocked = settled();
    expectReadable(unlocked, {"appTitle", "lockButtonText", "unlockedStatus",
                              "permissionWarningText", "trackpadCaption"});
    expectLegendsReadable(unlocked, "unlocked");
    keep(unlocked, "unlocked");

    // Locked, with the trackpad free: the capsule, the red button and both footer hints.
    sim->tapAvailable = true;
    // Tap and access are both restored before lock(). The check of isLocked() below stops the test
    // if the lock is still refused, since the texts measured next belong to the locked window.
    sim->accessGranted = true;
    app->contentViewModel().applicationActivated();
    app->blocker().setBlockTrackpad(false);
    app->blocker().lock();
    ASSERT_TRUE(app->blocker().isLocked());
    const QImage locked = settled();
    expectReadable(
        locked, {"percentText", "cleanedCount", "lockButtonText", "lockedHint", "unlockClickHint"});
    expectLegendsReadable(locked, "locked");
    keep(locked, "locked");

    // Unlocked again: the last session's line.
    app->blocker().unlock();
    // Grabs a fresh picture, because the locked one no longer matches the window after unlock().
    expectReadable(settled(), {"unlockedStatus"});

    // Locked with the trackpad held: its hint.
    app->blocker().setBlockTrackpad(true);
    // The trackpad choice is made while unlocked, so this lock starts with it held.
    app->blocker().lock();
    ASSERT_TRUE(app->blocker().isLocked());
    const QImage holdingTrackpad = settled();
    expectReadable(holdingTrackpad, {"trackpadCaption"});
    keep(holdingTrackpad, "locked-trackpad");
    app->blocker().unlock();
    // Comes last because ratios gathers the lines of all the states above.
    TearDownRatios();
}

// 2 appearances × 6 chassis × 2 key styles give 24 runs. The strings are written to the settings
// exactly as they stand and also become part of the test names.
INSTANTIATE_TEST_SUITE_P(EveryLook, MainWindowContrast,
                         ::testing::Combine(::testing::Values(ColorScheme::light,
                                                              ColorScheme::dark),
                                            ::testing::Values("space_gray", "silver", "midnight",
                                                              "starlight", "gold", "sky_blue"),
                                            ::testing::Values("dark", "light")),
                         lookName);

// The tray panel's texts, with the refusal and the permission warning showing, in both
// appearances.
TEST(PanelContrast, everyTextReadsInLightAndDark) {
    // Each appearance gets its own app and settings folder, and the app is destroyed before the
    // folder at the end of the pass. A fatal assertion ends the whole test, so a failure in light
    // leaves dark unmeasured.
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::dark ? "dark" : "light");
        QTemporaryDir dir;
        auto* sim = new SimulatedPlatform;
        auto settings = std::make_unique<SettingsStore>(dir.filePath("settings.json"));
        settings->writeBool(settings::onboardingComplete, true);
        PulcroApp app(std::unique_ptr<Platform>(sim), std::move(settings),
                      std::make_unique<FixedSystemAppearance>(scheme));
        ASSERT_TRUE(app.showWindows());
        ASSERT_TRUE(QTest::qWaitForWindowActive(app.mainWindow()));
        // The refused lock comes first, with only the tap missing; access is withdrawn afterwards
        // and the activation follows it, as in the main window's test.
        sim->tapAvailable = false;
        app.blocker().lock();
        sim->accessGranted = false;
        app.contentViewModel().applicationActivated();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // The anchor is a made-up 22 by 22 rectangle at the top middle of the screen, so the
        // panel's place does not depend on a real tray icon. The panel is fetched only after it
        // has been shown.
        app.trayItem()->showPanel(QRect(area.center().x(), area.top(), 22, 22), QPoint());
        QQuickWindow* panel = app.trayItem()->panel();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        QImage picture;
        ASSERT_TRUE(waitUntilStill([&] { return picture = panel->grabWindow(); }));
        for (const char* name : {"headerTitle", "headerSubtitle", "quitHint"}) {
            QQuickItem* text = itemNamed(panel->contentItem(), QString::fromLatin1(name));
            ASSERT_NE(text, nullptr) << name;
            const auto measured = renderedContrast(picture, text);
            EXPECT_GE(measured.ratio, contrast::kText)
                << name << ": " << measured.ink.name().toStdString() << " on "
                << measured.background.name().toStdString();
        }
    }
}

// The about window's texts and links in both appearances; its pictures go to PULCRO_SHOTS_DIR
// when that is set.
TEST(AboutContrast, everyTextReadsInLightAndDarkInEachLanguage) {
    // Lives until the end of the test, so it outlasts every app built in the loop.
    const testing::LeakCheckPause pause;
    for (const auto& [scheme, language] :
         {std::pair{ColorScheme::light, "es"}, std::pair{ColorScheme::dark, "es"},
          std::pair{ColorScheme::light, "en"}, std::pair{ColorScheme::dark, "en"}}) {
        const char* schemeName = scheme == ColorScheme::dark ? "dark" : "light";
        SCOPED_TRACE(std::string(schemeName) + " " + language);
        // Stays empty for Spanish, the language of the texts in the code. Declared before the app,
        // so a translation exists when the windows are built and is removed only after they are
        // gone. The comparison goes through string_view because language is a plain char pointer.
        std::optional<Translations> translations;
        if (std::string_view(language) != "es")
            translations.emplace(QString::fromLatin1(language));
        QTemporaryDir dir;
        auto* sim = new SimulatedPlatform;
        sim->programVersion = QStringLiteral("1.0.0");
        // The path is joined by the compiler, so PULCRO_RESOURCE_DIR has to be a string literal.
        sim->resources["icon-light.svg"] = PULCRO_RESOURCE_DIR "/icon-light.svg";
        sim->resources["icon-dark.svg"] = PULCRO_RESOURCE_DIR "/icon-dark.svg";
        auto settings = std::make_unique<SettingsStore>(dir.filePath("settings.json"));
        settings->writeBool(settings::onboardingComplete, true);
        PulcroApp app(std::unique_ptr<Platform>(sim), std::move(settings),
                      std::make_unique<FixedSystemAppearance>(scheme));
        ASSERT_TRUE(app.showWindows());
        app.trayItem()->showAbout();
        QQuickWindow* about = app.trayItem()->aboutWindow();
        ASSERT_NE(about, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
        QImage picture;
        ASSERT_TRUE(waitUntilStill([&] { return picture = about->grabWindow(); }));
        for (const char* name : {"aboutName", "aboutVersion", "aboutPurpose", "aboutLicence",
                                 "projectPageLinkText", "privacyNoteLinkText", "aboutCloseLabel"}) {
            QQuickItem* text = itemNamed(about->contentItem(), QString::fromLatin1(name));
            ASSERT_NE(text, nullptr) << name;
            ASSERT_TRUE(text->isVisible()) << name;
            const auto measured = renderedContrast(picture, text);
            EXPECT_GE(measured.ratio, contrast::kText)
                << name << ": " << measured.ink.name().toStdString() << " on "
                << measured.background.name().toStdString();
            // Written straight after each measurement, so texts measured before a fatal assertion
            // still reach the report. The language is not in the line; the order of the passes
            // tells them apart, Spanish before English.
            if (const QByteArray out = qgetenv("PULCRO_CONTRAST_REPORT"); !out.isEmpty()) {
                QFile f(QString::fromLocal8Bit(out));
                if (f.open(QIODevice::Append))
                    f.write(QStringLiteral("about %1 %2 %3\n")
                                .arg(QLatin1String(schemeName), QLatin1String(name))
                                .arg(measured.ratio, 0, 'f', 2)
                                .toUtf8());
            }
        }
        if (const QString folder = qEnvironmentVariable("PULCRO_SHOTS_DIR"); !folder.isEmpty()) {
            QDir().mkpath(folder);
            // Both appearance and language are in the name, so the four passes do not overwrite
            // each other: about-light-es.png, about-dark-en.png and so on.
            picture.save(QStringLiteral("%1/about-%2-%3.png")
                             .arg(folder, QLatin1String(schemeName), QLatin1String(language)));
        }
    }
}

} // namespace
} // namespace pulcro
