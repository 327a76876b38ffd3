// A whole lock through the input guard while pkexec takes its time (a stand-in pkexec that
// answers after a while): the window goes on drawing, the attempt can be cancelled, and a yes
// that comes after the cancel locks nothing.
#include "MainLoopWait.h"
#include "engine/KeyboardBlocker.h"
#include "model/SettingsStore.h"
#include "platform/linux/evdev/EvdevInputTapService.h"
#include "platform/testing/SimulatedPlatform.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

namespace pulcro::testing {
namespace {

using namespace std::chrono_literals;

class GuardLockStart : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        settings = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("settings.json")));
        platform.fnState = false;
        platform.capsState = false;
    }
    void TearDown() override {
        engine.reset();
        if (pid() > 0)
            ::kill(pid(), SIGKILL);
    }

    // A pkexec that answers after the given seconds by starting the stand-in guard, and writes
    // its pid first. ignoreTerm: it does not end when the lock is cancelled (a yes arrives late).
    void usePkexec(int seconds, bool ignoreTerm = false) {
        const QString script = dir.filePath(QStringLiteral("pkexec"));
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\n%1echo $$ > %2\nsleep %3\nexec \"$@\"\n")
                    .arg(ignoreTerm ? QStringLiteral("trap '' TERM\n") : QString(), pidPath())
                    .arg(seconds)
                    .toUtf8());
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const GuardLaunch launch{script,
                                 {QStringLiteral(STAND_IN_GUARD), QStringLiteral("hold"),
                                  dir.filePath(QStringLiteral("report"))},
                                 true};
        service = std::make_unique<EvdevInputTapService>(launch);
        platform.inputTapOverride = service.get();
        engine = std::make_unique<KeyboardBlocker>(platform, *settings);
    }
    QString pidPath() const { return dir.filePath(QStringLiteral("pid")); }
    pid_t pid() const {
        QFile f(pidPath());
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        return static_cast<pid_t>(f.readAll().trimmed().toInt());
    }
    static bool alive(pid_t p) { return p > 0 && ::kill(p, 0) == 0; }
    void expectNothingLeft() {
        EXPECT_FALSE(engine->isLocked());
        EXPECT_FALSE(engine->isTakingLock());
        EXPECT_EQ(platform.fnState, false);
        EXPECT_EQ(platform.capsState, false);
        EXPECT_TRUE(platform.heldInhibitions().empty());
        EXPECT_EQ(platform.liveRepeatingTimers(), 0);
    }

    QTemporaryDir dir;
    SimulatedPlatform platform;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<EvdevInputTapService> service;
    std::unique_ptr<KeyboardBlocker> engine;
};

// A window whose content turns all the time, so every frame it can draw is drawn.
class SpinningWindow {
public:
    SpinningWindow() {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\n"
                          "Rectangle { width: 80; height: 80; color: \"steelblue\"\n"
                          "  RotationAnimation on rotation { from: 0; to: 360; duration: 1000;\n"
                          "    loops: Animation.Infinite } }\n",
                          QUrl());
        item.reset(qobject_cast<QQuickItem*>(component.create()));
        window.resize(120, 120);
        if (item)
            item->setParentItem(window.contentItem());
        QObject::connect(&window, &QQuickWindow::frameSwapped, [this] { ++frames; });
        window.show();
    }
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> item;
    int frames = 0;
};

TEST_F(GuardLockStart, theWindowDrawsWhileThePasswordIsAskedAndTheLockFollowsTheYes) {
    usePkexec(5);
    SpinningWindow spinning;
    ASSERT_NE(spinning.item, nullptr);
    ASSERT_TRUE(waitUntil([&] { return spinning.frames > 0; }));
    platform.clearCalls();

    QElapsedTimer asked;
    asked.start();
    engine->lock();
    const qint64 returnedAfter = asked.elapsed();
    EXPECT_TRUE(engine->isTakingLock());
    EXPECT_EQ(engine->statusDetail(), QStringLiteral("Esperando permiso…"));
    const int framesBefore = spinning.frames;
    ASSERT_TRUE(waitUntil([&] { return engine->isLocked(); }, 60s, 1ms));
    const double waited = asked.elapsed() / 1000.0;
    const double fps = (spinning.frames - framesBefore) / waited;
    std::printf("lock() returned after %lld ms; locked after %.2f s (the stand-in pkexec waits "
                "5 s); %.1f frames/s meanwhile\n",
                static_cast<long long>(returnedAfter), waited, fps);
    // lock() returns at once, and the window drew all along (well over a frame per second).
    EXPECT_LT(returnedAfter, 1000);
    EXPECT_GT(fps, 5.0);
    EXPECT_FALSE(engine->isTakingLock());
    EXPECT_EQ(engine->statusDetail(), QStringLiteral("Teclado y trackpad bloqueados."));
    // The steps before the tap ran in their order, the rest once it answered.
    const std::vector<std::string> before = {
        "activate",         "access prompt",      "pointing.list",         "fn.read",
        "fn.write 1",       "caps.read",          "brightness.read",       "backlight.read",
        "timer.start 0.04", "inhibit.take sleep", "inhibit.take powerKeys"};
    const std::vector<std::string> calls = platform.calls();
    ASSERT_GE(calls.size(), before.size());
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + before.size()), before);

    engine->unlock();
    expectNothingLeft();
}

TEST_F(GuardLockStart, cancellingWhileThePasswordIsAskedEndsPkexecAndGivesEverythingBack) {
    usePkexec(30);
    engine->lock();
    ASSERT_TRUE(waitUntil([&] { return pid() > 0; }));
    ASSERT_TRUE(engine->isTakingLock());
    platform.capsState = true; // the password was typed with caps lock on
    engine->toggleLock();
    expectNothingLeft();
    EXPECT_EQ(engine->statusDetail(), QStringLiteral("Teclado activo."));
    // pkexec, and its dialog with it, is gone.
    EXPECT_TRUE(waitUntil([&] { return !alive(pid()); }));
}

TEST_F(GuardLockStart, aYesThatComesAfterTheCancelLocksNothing) {
    usePkexec(2, true);
    engine->lock();
    ASSERT_TRUE(waitUntil([&] { return pid() > 0; }));
    const pid_t late = pid();
    engine->unlock();
    expectNothingLeft();
    // The late yes: the guard starts, finds no one to talk to, and ends.
    ASSERT_TRUE(waitUntil([&] { return !alive(late); }, 30s));
    QFile report(dir.filePath(QStringLiteral("report")));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(report.readAll().contains("started"));
    // It wrote to a socket that was closed at the cancel: nothing of it reaches the engine.
    QCoreApplication::processEvents();
    expectNothingLeft();
}

} // namespace
} // namespace pulcro::testing
