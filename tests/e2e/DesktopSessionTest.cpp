// Pulcro as a citizen of a desktop session: the built program on a private X server and a
// private session bus, started twice, closed, brought back, with and without a tray host (a
// stand-in StatusNotifierWatcher, as a panel runs it).
#include "../app/StandInWatcher.h"
#include "../app/TrayMenuClient.h"
#include "../platform/linux/PrivateBus.h"
#include "LockButton.h"
#include "PictureCheck.h"
#include "PulcroProcess.h"
#include "PulcroWindow.h"
#include "ScreenCapture.h"
#include "X11TestEnvironment.h"
#include "XClient.h"
#include "XvfbServer.h"
#include "platform/LockRefusal.h"

#include <QDBusConnection>
#include <QThread>
#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

#include <memory>

namespace pulcro::testing {
namespace {

constexpr std::uint8_t kProbe = KEY_KPPLUS + 8;

class DesktopSession : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string why = x11InputSkipReason(); !why.empty())
            GTEST_SKIP() << why;
        bus = std::make_unique<PrivateBus>();
        if (bus->address().isEmpty())
            GTEST_SKIP() << "needs dbus-daemon (package dbus-daemon)";
        client = std::make_unique<XClient>(x11Display());
        other = std::make_unique<XClient>(x11Display());
        ASSERT_TRUE(client->ok() && other->ok());
        screen = std::make_unique<ScreenCapture>(client->connection());
        otherWindow = other->createWindow(1000, 600, 200, 150);
        ASSERT_TRUE(config.isValid());
        PulcroProcess::writeIntroductionSeen(config.path());
    }
    void TearDown() override {
        first.reset();
        if (watcher) {
            QDBusConnection(QStringLiteral("stand-in-panel"))
                .unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
            watcher.release()->deleteLater();
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("stand-in-panel"));
        QDBusConnection::disconnectFromBus(QStringLiteral("desktop"));
        watcherThread.quit();
        watcherThread.wait();
        saveScreenshots(QStringLiteral(PULCRO_E2E_SCREENSHOT_DIR), shots);
    }

    // A panel that hosts tray items appears on the bus.
    void startTrayHost() {
        watcher = std::make_unique<StandInWatcher>();
        QDBusConnection panel =
            QDBusConnection::connectToBus(bus->address(), QStringLiteral("stand-in-panel"));
        ASSERT_TRUE(panel.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));
        ASSERT_TRUE(panel.registerObject(QStringLiteral("/StatusNotifierWatcher"), watcher.get(),
                                         QDBusConnection::ExportAllContents));
        // Its own thread answers the program's blocking calls while this one waits on it.
        watcher->moveToThread(&watcherThread);
        watcherThread.start();
    }
    std::unique_ptr<PulcroProcess> start(const std::vector<std::string>& arguments = {}) {
        return std::make_unique<PulcroProcess>(
            PULCRO_BINARY, config.path(), arguments,
            std::vector<std::pair<std::string, std::string>>{
                {"DBUS_SESSION_BUS_ADDRESS", bus->address().toStdString()}});
    }
    // Starts the first Pulcro and waits for its drawn window.
    void startFirst() {
        first = start();
        ASSERT_TRUE(first->started());
        window = waitForPulcroWindow(*first, *screen);
        ASSERT_FALSE(window.isEmpty()) << "the first Pulcro never showed its window";
        mainWindow = screen->windowOfProcess(first->pid());
        ASSERT_TRUE(waitUntil([&] { return looksDrawn(screen->grab(window)); }, 30000));
        // Found by its title, as a desktop's window list or a script finds it.
        EXPECT_EQ(runTool({"xdotool", "search", "--name", "^Pulcro$"}), 0);
    }
    // The panel's rectangle while it is shown (it is the 290-wide window); empty otherwise.
    QRect panelRect() {
        for (xcb_window_t w : screen->windowsOfProcess(first->pid())) {
            const QRect rect = screen->rectOf(w);
            if (rect.width() == 290)
                return rect;
        }
        return {};
    }
    // Closing destroys the X window; a window shown again is a new one, known by its size (the
    // panel is 290 wide).
    bool mainWindowShown() {
        for (xcb_window_t w : screen->windowsOfProcess(first->pid())) {
            const QRect rect = screen->rectOf(w);
            if (rect.width() >= 860) {
                mainWindow = w;
                window = rect;
                return true;
            }
        }
        return false;
    }
    void shoot(const char* name) {
        shots.emplace_back(QString::fromLatin1(name), screen->grab(QRect(0, 0, 1280, 800)));
    }
    bool otherGetsKeys() {
        other->focus(otherWindow);
        other->receive();
        other->resetCounts();
        client->tap(kProbe);
        client->sync();
        int got = 0;
        waitUntil(
            [&] {
                got += other->receive().keyPresses;
                return got > 0;
            },
            400);
        return got > 0;
    }
    TrayMenuClient trayMenu() {
        const QString item = watcher->items().constLast();
        return TrayMenuClient(item, QStringLiteral("/MenuBar"), [this](const QDBusMessage& m) {
            return QDBusConnection::connectToBus(bus->address(), QStringLiteral("desktop"))
                .call(m, QDBus::Block, 10000);
        });
    }

    std::unique_ptr<PrivateBus> bus;
    std::unique_ptr<StandInWatcher> watcher;
    QThread watcherThread;
    std::unique_ptr<XClient> client;
    std::unique_ptr<XClient> other;
    xcb_window_t otherWindow = 0;
    std::unique_ptr<ScreenCapture> screen;
    QTemporaryDir config;
    std::unique_ptr<PulcroProcess> first;
    QRect window;
    xcb_window_t mainWindow = 0;
    Screenshots shots;
};

TEST_F(DesktopSession, aSecondStartRaisesTheFirstAndEndsWithZero) {
    startFirst();
    // Another program's window over Pulcro's.
    XClient cover(x11Display());
    ASSERT_TRUE(cover.ok());
    const xcb_window_t coverWindow =
        cover.createWindow(window.x(), window.y(), window.width(), window.height());
    cover.sync();
    ASSERT_TRUE(waitUntil([&] { return !screen->isAbove(mainWindow, coverWindow); }, 5000));
    shoot("session-covered-before-second-start");

    auto second = start();
    ASSERT_TRUE(second->started());
    EXPECT_EQ(second->waitForExit(30000), 0);
    EXPECT_TRUE(first->running());
    EXPECT_TRUE(waitUntil([&] { return screen->isAbove(mainWindow, coverWindow); }, 10000))
        << "the first Pulcro's window was not raised";
    EXPECT_EQ(screen->windowsOfProcess(first->pid()).size(), 1u);
    shoot("session-after-second-start");
}

TEST_F(DesktopSession, aSecondStartWithLockLocksTheRunningOne) {
    startFirst();
    ASSERT_TRUE(waitUntil([&] { return otherGetsKeys(); }, 10000));
    auto second = start({"--lock"});
    EXPECT_EQ(second->waitForExit(30000), 0);
    EXPECT_TRUE(waitUntil([&] { return !otherGetsKeys(); }, 20000))
        << "pulcro --lock did not lock the running Pulcro";
    ASSERT_TRUE(waitUntil([&] { return looksDrawn(screen->grab(window)); }, 5000));
    shoot("session-locked-by-second-start");
    ASSERT_EQ(runTool({"xdotool", "key", "--delay", "150", "Escape", "Escape", "Escape"}), 0);
    EXPECT_TRUE(waitUntil([&] { return otherGetsKeys(); }, 20000));
}

// A script or a shortcut can tell a refused lock: the exit status names the cause and one line
// on stderr says it, while the running Pulcro's window shows the refusal.
TEST_F(DesktopSession, aSecondStartWithLockThatIsRefusedSaysWhyAndExitsWithIt) {
    startFirst();
    ASSERT_EQ(other->grabKeyboard(), XCB_GRAB_STATUS_SUCCESS);
    auto second = start({"--lock"});
    EXPECT_EQ(second->waitForExit(30000), exitStatusOf(LockRefusal::keyboardBusy));
    const QStringList refusals = second->standardErrorLines().filter("the lock was refused");
    ASSERT_EQ(refusals.size(), 1) << second->standardErrorLines().join('\n').toStdString();
    EXPECT_TRUE(refusals[0].contains(QLatin1String(describe(LockRefusal::keyboardBusy))))
        << refusals[0].toStdString();
    EXPECT_TRUE(first->running());
}

TEST_F(DesktopSession, withoutATrayClosingTheWindowQuits) {
    startFirst();
    screen->requestClose(mainWindow);
    EXPECT_EQ(first->waitForExit(30000), 0) << "closing the window did not end Pulcro";
}

TEST_F(DesktopSession, withATrayClosingHidesTheWindowAndTheTrayOrASecondStartBringsItBack) {
    startTrayHost();
    startFirst();
    ASSERT_TRUE(waitUntil([&] { return !watcher->items().isEmpty(); }, 20000))
        << "the tray item never registered";
    shoot("tray-window-open");

    screen->requestClose(mainWindow);
    ASSERT_TRUE(waitUntil([&] { return !mainWindowShown(); }, 20000))
        << "closing did not hide the window";
    EXPECT_TRUE(first->running()) << "closing ended Pulcro although a tray is there";
    shoot("tray-window-closed");

    // Back from the tray's menu.
    ASSERT_TRUE(trayMenu().click(QStringLiteral("Abrir Pulcro")));
    EXPECT_TRUE(waitUntil([&] { return mainWindowShown(); }, 20000))
        << "\"Abrir Pulcro\" did not show the window";
    ASSERT_TRUE(waitUntil([&] { return looksDrawn(screen->grab(window)); }, 10000));
    shoot("tray-window-reopened-from-menu");

    // Back by starting Pulcro again, as the launcher entry does.
    screen->requestClose(mainWindow);
    ASSERT_TRUE(waitUntil([&] { return !mainWindowShown(); }, 20000));
    auto second = start();
    EXPECT_EQ(second->waitForExit(30000), 0);
    EXPECT_TRUE(waitUntil([&] { return mainWindowShown(); }, 20000))
        << "a second start did not show the window";
    EXPECT_EQ(watcher->items().size(), 1) << "the second start put an icon of its own";
}

TEST_F(DesktopSession, aLockFromThePanelKeepsThePanelOpenInItsLockedForm) {
    const auto row = panelLockRowRect();
    ASSERT_TRUE(row) << "no item named menuLockRow in the panel";
    startTrayHost();
    startFirst();
    ASSERT_TRUE(waitUntil([&] { return !watcher->items().isEmpty(); }, 20000));
    // Probing the keys moves the focus to the other program: done before the panel opens.
    ASSERT_TRUE(waitUntil([&] { return otherGetsKeys(); }, 10000));

    // The panel's click on the item, at the top of the screen.
    QDBusMessage activate = QDBusMessage::createMethodCall(
        watcher->items().constLast(), QStringLiteral("/StatusNotifierItem"),
        QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Activate"));
    activate << 640 << 10;
    QDBusConnection::connectToBus(bus->address(), QStringLiteral("desktop"))
        .call(activate, QDBus::Block, 10000);
    QRect panel;
    ASSERT_TRUE(waitUntil([&] { return !(panel = panelRect()).isEmpty(); }, 20000))
        << "the panel did not open";
    ASSERT_TRUE(waitUntil([&] { return looksDrawn(screen->grab(panel)); }, 10000));
    const QRect lockRow = row->translated(panel.topLeft());
    const QImage unlockedRow = screen->grab(lockRow);
    shoot("panel-open");

    const QPoint click = lockRow.center();
    ASSERT_EQ(runTool({"xdotool", "mousemove", std::to_string(click.x()), std::to_string(click.y()),
                       "click", "1"}),
              0);
    // The row turns into "Desbloquear teclado", and the keyboard is held: another client's grab
    // is refused (a probe that leaves the focus where it is).
    // The locked panel is shorter and keeps its edge by the tray: its row is looked for where
    // the panel is now.
    EXPECT_TRUE(waitUntil(
        [&] {
            const QRect now = panelRect();
            return !now.isEmpty() &&
                   difference(screen->grab(row->translated(now.topLeft())), unlockedRow) > 0.2;
        },
        20000))
        << "the panel's lock row did not turn into the unlock row";
    EXPECT_NE(other->grabKeyboard(), XCB_GRAB_STATUS_SUCCESS) << "the keyboard is not held";
    other->ungrab();
    // Whatever the grab told the panel, it is still there, drawn in its locked form.
    EXPECT_FALSE(panelRect().isEmpty()) << "the panel closed when its lock started";
    shoot("panel-locked");

    // The pointer is held too (the trackpad is blocked and this server has no external mouse),
    // so the lock ends with three Escapes; the panel shows its unlocked form again.
    ASSERT_EQ(runTool({"xdotool", "key", "--delay", "150", "Escape", "Escape", "Escape"}), 0);
    EXPECT_TRUE(waitUntil(
        [&] {
            const bool free = other->grabKeyboard() == XCB_GRAB_STATUS_SUCCESS;
            other->ungrab();
            return free;
        },
        20000))
        << "three Escapes did not end the lock";
    EXPECT_FALSE(panelRect().isEmpty());
    shoot("panel-unlocked-again");
    EXPECT_TRUE(waitUntil([&] { return otherGetsKeys(); }, 20000));
    // The focus moved to the other program: the panel went away.
    EXPECT_TRUE(waitUntil([&] { return panelRect().isEmpty(); }, 20000))
        << "the panel stayed open while another program had the focus";
}

} // namespace
} // namespace pulcro::testing
