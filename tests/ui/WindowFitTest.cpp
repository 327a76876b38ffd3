/*
 * Starts the whole application on a simulated platform with settings in a temporary directory,
 * then measures items of its main window by object name. Measurements are taken after settle(),
 * once the window's picture has stopped changing, since a layout still moving would give passing
 * positions.
 */
#include "MainLoopWait.h"
#include "QuickItemTree.h"
#include "app/PulcroApp.h"
#include "model/SettingsKeys.h"
#include "platform/testing/SimulatedPlatform.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace pulcro {
namespace {

using testing::itemNamed;
using testing::waitUntilStill;

// Run at the scale factor the test is started with (QT_SCALE_FACTOR 1 and 2): the window fits
// the screen's free area and everything in it stays inside the window.
class WindowFit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        sim = new SimulatedPlatform;
        auto settings = std::make_unique<SettingsStore>(dir.filePath("settings.json"));
        // Written before the app takes the store over, so that it starts with onboarding already
        // marked complete.
        settings->writeBool(settings::onboardingComplete, true);
        app = std::make_unique<PulcroApp>(std::unique_ptr<Platform>(sim), std::move(settings),
                                          std::make_unique<FixedSystemAppearance>());
        ASSERT_TRUE(app->showWindows());
        window = app->mainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void TearDown() override { app.reset(); }
    // The item's box in window coordinates. A missing item fails the test by name and gives an
    // empty box, which contains() rejects as well.
    QRectF sceneRect(const char* name) const {
        QQuickItem* i = itemNamed(window->contentItem(), QString::fromLatin1(name));
        EXPECT_NE(i, nullptr) << name;
        return i ? i->mapRectToScene(QRectF(0, 0, i->width(), i->height())) : QRectF();
    }
    void settle() {
        ASSERT_TRUE(waitUntilStill([this] { return window->grabWindow(); }));
    }

    QTemporaryDir dir;
    // Owned by the app, like the window below; both pointers dangle once TearDown() resets it.
    SimulatedPlatform* sim = nullptr;
    std::unique_ptr<PulcroApp> app;
    QQuickWindow* window = nullptr;
};

TEST_F(WindowFit, theSmallestWindowFitsTheScreenAndShowsEveryControl) {
    const QRect area = window->screen()->availableGeometry();
    RecordProperty("scale", window->devicePixelRatio());
    RecordProperty("available",
                   QStringLiteral("%1x%2").arg(area.width()).arg(area.height()).toStdString());
    // Both sides are in device-independent pixels: at scale factor 2 a 1920x1080 screen offers at
    // most 960x540.
    EXPECT_LE(window->minimumWidth(), area.width());
    EXPECT_LE(window->minimumHeight(), area.height());

    window->resize(window->minimumSize());
    settle();
    const QRectF inside(0, 0, window->width(), window->height());
    for (const char* name : {"lockButton", "optionsButton", "keyboard", "unlockedStatus"}) {
        SCOPED_TRACE(name);
        const QRectF r = sceneRect(name);
        EXPECT_TRUE(inside.contains(r))
            << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << " in "
            << inside.width() << "x" << inside.height();
    }
    // With the variable set to a file path, the smallest window is also saved there as a picture.
    if (const QByteArray shot = qgetenv("PULCRO_FIT_SHOT"); !shot.isEmpty())
        window->grabWindow().save(QString::fromLocal8Bit(shot));
}

TEST_F(WindowFit, thePictureDoesNotMoveWhenTheLockStarts) {
    settle();
    const QRectF before = sceneRect("keyboard");
    app->blocker().lock();
    ASSERT_TRUE(app->blocker().isLocked());
    settle();
    EXPECT_EQ(sceneRect("keyboard"), before);
    app->blocker().unlock();
}

} // namespace
} // namespace pulcro
