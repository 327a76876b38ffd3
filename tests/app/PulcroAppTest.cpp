/*
 * Runs the whole application on a simulated platform and checks its main window, its keyboard
 * engine and its review requests. The fixture builds the app over a settings file in a temporary
 * folder, with the introduction already done. Tests feed key events into the platform and drain
 * its main queue, then compare the app's state, the stored settings and the platform's call log.
 * That log accumulates, so tests clear it before the step whose requests they count.
 */
#include "app/PulcroApp.h"
#include "MainLoopWait.h"
#include "model/SettingsKeys.h"
#include "platform/testing/SimulatedPlatform.h"
#include "ui/main/ContentViewModel.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace pulcro {
namespace {

using testing::waitUntil;
using testing::waitUntilStill;

class App : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The app takes ownership of the platform below; this raw pointer is for driving it and is
        // valid only as long as `app` lives.
        sim = new SimulatedPlatform;
        sim->programVersion = QStringLiteral("1.0.0");
        auto settings = std::make_unique<SettingsStore>(dir.filePath("settings.json"));
        // Written before the app exists, so that it starts without the introduction covering the
        // main view.
        settings->writeBool(settings::onboardingComplete, true);
        app =
            std::make_unique<PulcroApp>(std::unique_ptr<Platform>(sim), std::move(settings),
                                        std::make_unique<FixedSystemAppearance>(ColorScheme::dark));
    }
    void press(int code) {
        sim->inject(InputEvent::key(code, true));
        sim->drainMainQueue();
    }
    int reviewRequests() const {
        int n = 0;
        for (const auto& c : sim->calls())
            n += c == "review.request" ? 1 : 0;
        return n;
    }

    QTemporaryDir dir;
    SimulatedPlatform* sim = nullptr;
    std::unique_ptr<PulcroApp> app;
};

TEST_F(App, mainWindowOpensAt920By520AndCannotShrinkBelow860By460OrTheScreensFreeArea) {
    ASSERT_TRUE(app->showWindows());
    QQuickWindow* window = app->mainWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->size(), QSize(920, 520));
    // 860 × 460, or less on a screen whose free area is smaller (this one is 800 wide).
    const QRect area = window->screen()->availableGeometry();
    EXPECT_EQ(window->minimumSize(), QSize(qMin(860, area.width()), qMin(460, area.height())));
    // 16777215, Qt's own value for a window without a maximum size.
    EXPECT_EQ(window->maximumSize().width(), (1 << 24) - 1);
    EXPECT_EQ(window->title(),
              QStringLiteral("Pulcro")); // what the desktop and a screen reader call it
}

TEST_F(App, oneEngineSurvivesEveryRedraw) {
    KeyboardBlocker* first = &app->blocker();
    ASSERT_TRUE(app->showWindows());
    QQuickWindow* window = app->mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    app->blocker().lock();
    const int home[] = {KEY_A, KEY_S, KEY_D, KEY_F, KEY_G, KEY_H, KEY_J, KEY_K, KEY_L};
    for (int i = 0; i < 9; ++i) {
        press(home[i]);
        window->resize(900 + i, 500 + i);
        app->settings().writeText(settings::chassisColor, i % 2 ? "gold" : "midnight");
        // The wait lets this resize land before the next round asks for another; 900 to 908 stays
        // above the 860 minimum.
        ASSERT_TRUE(waitUntil([&] { return window->width() == 900 + i; }));
    }
    EXPECT_EQ(&app->blocker(), first);
    EXPECT_EQ(app->contentViewModel().blocker(), first);
    EXPECT_EQ(window->property("blocker").value<QObject*>(), first);
    EXPECT_TRUE(first->isLocked());
    // Nine different keys, one per round: a replaced or reset engine would have lost the earlier
    // ones.
    EXPECT_EQ(first->cleanedKeys().size(), 9u);
}

TEST_F(App, completedCleaningsGoThroughTheReviewPolicyOncePerLock) {
    ASSERT_TRUE(app->showWindows());
    KeyboardBlocker& engine = app->blocker();
    ContentViewModel& vm = app->contentViewModel();
    for (int round = 1; round <= 2; ++round) {
        vm.toggleLock();
        for (int code : engine.requiredKeyList())
            press(code);
        sim->clearCalls();
        vm.toggleLock();
        EXPECT_EQ(app->settings().readInteger(settings::reviewCompletedCleanings), round);
        // The simulated clock must move and due timers run before counting; otherwise the zero
        // expected in round 2 could just mean a request still waiting.
        sim->advance(1.5);
        sim->runDueSingleShots();
        EXPECT_EQ(reviewRequests(), round == 1 ? 1 : 0) << round;
    }
    // An incomplete one is not counted.
    vm.resetProgress();
    vm.toggleLock();
    press(KEY_A);
    vm.toggleLock();
    EXPECT_EQ(app->settings().readInteger(settings::reviewCompletedCleanings), 2);
    // "Evaluar Pulcro" asks directly and leaves the counters alone.
    sim->clearCalls();
    // Version 1.0.0 was already asked for, which silenced round 2, yet this request goes out, and
    // without moving the clock.
    vm.requestReview();
    EXPECT_EQ(reviewRequests(), 1);
    EXPECT_EQ(app->settings().readInteger(settings::reviewCompletedCleanings), 2);
    EXPECT_EQ(app->settings().readText(settings::reviewLastRequestedVersion), QString("1.0.0"));
}

} // namespace
} // namespace pulcro
