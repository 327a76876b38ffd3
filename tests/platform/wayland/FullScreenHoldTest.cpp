// A whole lock held by a full-screen window on a real sway: sway's own binding does not act
// while locked and its key counts as cleaned, three Escapes end the lock and the binding acts
// again, and the compositor moving the focus ends the lock and says why.
#include "HeadlessCompositor.h"
#include "MainLoopWait.h"
#include "WaylandTestEnvironment.h"
#include "engine/KeyboardBlocker.h"
#include "model/SettingsStore.h"
#include "platform/linux/wayland/FullScreenHoldTapService.h"
#include "platform/testing/SimulatedPlatform.h"

#include <QElapsedTimer>
#include <QRasterWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>

namespace pulcro {
namespace {

using namespace std::chrono_literals;
using testing::compositor;
using testing::waitUntil;

// The cleaning view, reduced to a window that fills the output.
class PlainHoldWindow final : public HoldWindow {
public:
    // Painting nothing is enough: QRasterWindow still presents a buffer, and a Wayland surface
    // without one is not mapped, so it could not take the keyboard focus.
    class Surface final : public QRasterWindow {
    protected:
        void paintEvent(QPaintEvent*) override {}
    };
    QWindow* show() override {
        ++shown;
        window.showFullScreen();
        window.requestActivate();
        return &window;
    }
    void hide() override {
        ++hidden;
        window.hide();
    }
    Surface window;
    int shown = 0;
    int hidden = 0;
};

// Joins the real tap service, which needs sway, to a simulated platform. The engine is built last,
// once the service has its window and the platform points to the service.
class FullScreenHold : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip returns before the engine exists, yet gtest still calls TearDown, which therefore
        // copes with a null engine and asks for the skip reason again.
        if (!testing::waylandSkipReason().empty())
            GTEST_SKIP() << testing::waylandSkipReason();
        ASSERT_TRUE(dir.isValid());
        service = FullScreenHoldTapService::create();
        ASSERT_NE(service, nullptr) << "sway offers keyboard-shortcuts-inhibit";
        service->setWindow(&holdWindow);
        platform.inputTapOverride = service.get();
        settings = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("settings.json")));
        engine = std::make_unique<KeyboardBlocker>(platform, *settings);
    }
    void TearDown() override {
        // The engine goes first, while the service, platform and window are still alive, and
        // before the workspace change below moves the focus.
        engine.reset();
        if (testing::waylandSkipReason().empty())
            compositor().command("workspace 1");
    }
    // lock() only starts taking the hold, so this waits up to 30 s for isLocked(). The time is
    // printed even when the wait fails.
    bool lockHeld() {
        QElapsedTimer asked;
        asked.start();
        engine->lock();
        const bool held = waitUntil([&] { return engine->isLocked(); }, 30s, 1ms);
        std::printf("lock() to keys held by the full-screen hold: %lld ms\n",
                    static_cast<long long>(asked.elapsed()));
        return held;
    }
    // Runs the engine's deferred steps as the main loop would.
    bool settle(const std::function<bool()>& until) {
        // The queue is drained before each check, so that until() sees the effect of steps queued
        // since the previous poll.
        return waitUntil(
            [&] {
                platform.drainMainQueue();
                return until();
            },
            20s);
    }

    // Members are destroyed in reverse order: the platform and the service hold plain pointers to
    // members declared above them, which must outlive them.
    QTemporaryDir dir;
    PlainHoldWindow holdWindow;
    std::unique_ptr<FullScreenHoldTapService> service;
    SimulatedPlatform platform;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<KeyboardBlocker> engine;
};

TEST_F(FullScreenHold, theBindingDoesNotActWhileLockedAndThreeEscapesGiveItBack) {
    ASSERT_TRUE(lockHeld());
    EXPECT_EQ(holdWindow.shown, 1);
    // The count runs on for the compositor's whole life, so the tests compare with this starting
    // value and not with zero.
    const int bindings = compositor().bindingCount();

    ASSERT_TRUE(compositor().type("-M ctrl -M alt -k k -m alt -m ctrl"));
    // Waiting for a cleaned key first proves that the chord reached the window; only then does an
    // unchanged binding count mean something.
    ASSERT_TRUE(settle([&] { return !engine->cleanedKeys().empty(); }));
    EXPECT_EQ(compositor().bindingCount(), bindings);
    EXPECT_TRUE(engine->isLocked());

    ASSERT_TRUE(compositor().type("-k Escape -k Escape -k Escape"));
    ASSERT_TRUE(settle([&] { return !engine->isLocked(); }));
    EXPECT_EQ(engine->statusDetail(), QStringLiteral("Teclado activo."));
    EXPECT_EQ(holdWindow.hidden, 1);

    ASSERT_TRUE(compositor().type("-M ctrl -M alt -k k -m alt -m ctrl"));
    EXPECT_TRUE(waitUntil([&] { return compositor().bindingCount() == bindings + 1; }, 20s));
}

TEST_F(FullScreenHold, theCompositorMovingTheFocusEndsTheLockAndSaysWhy) {
    ASSERT_TRUE(lockHeld());
    ASSERT_TRUE(compositor().command("workspace 2"));
    ASSERT_TRUE(settle([&] { return !engine->isLocked(); }));
    EXPECT_EQ(engine->statusDetail(),
              QStringLiteral("El bloqueo terminó: otra ventana tomó el teclado."));
    EXPECT_EQ(holdWindow.hidden, 1);
    EXPECT_TRUE(platform.heldInhibitions().empty());
    // Given back: sway acts on its binding again.
    const int bindings = compositor().bindingCount();
    ASSERT_TRUE(compositor().type("-M ctrl -M alt -k k -m alt -m ctrl"));
    EXPECT_TRUE(waitUntil([&] { return compositor().bindingCount() == bindings + 1; }, 20s));
}

// unlock() follows lock() with no event loop in between, so the hold is still being taken. The
// checks do not wait either: cancelling has to take effect within the call.
TEST_F(FullScreenHold, cancellingBeforeTheHoldIsTakenPutsTheViewAway) {
    engine->lock();
    ASSERT_TRUE(engine->isTakingLock());
    engine->unlock();
    EXPECT_FALSE(engine->isTakingLock());
    EXPECT_FALSE(engine->isLocked());
    EXPECT_EQ(holdWindow.hidden, 1);
}

} // namespace
} // namespace pulcro
