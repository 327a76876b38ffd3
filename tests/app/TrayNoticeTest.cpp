#include "MainLoopWait.h"
#include "StandInNotifications.h"
#include "StandInWatcher.h"
#include "TrayTestEnvironment.h"
#include "app/DesktopNotifier.h"
#include "app/PulcroApp.h"
#include "app/TrayItem.h"
#include "model/SettingsKeys.h"
#include "platform/SystemAppearance.h"
#include "platform/testing/SimulatedPlatform.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace pulcro::testing {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

// Closing the main window with a tray: the first close says, in a desktop notification, that
// Pulcro goes on in the tray; a close during a lock leaves the window where it is.
class TrayNotice : public ::testing::Test {
protected:
    void SetUp() override {
        if (!traySkipReason().empty())
            GTEST_SKIP() << traySkipReason();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        app.reset();
        if (serving) {
            server().unregisterObject(kPath);
            server().unregisterService(kService);
        }
    }

    static QDBusConnection server() { return QDBusConnection(QStringLiteral("stand-in-panel")); }

    // The notification server comes up on the session bus.
    void serveNotifications() {
        ASSERT_TRUE(
            server().registerObject(kPath, &notifications, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(server().registerService(kService));
        serving = true;
    }

    void start() {
        auto sim = std::make_unique<SimulatedPlatform>();
        platform = sim.get();
        for (const char* icon : {"io.github.pulcro.Pulcro-symbolic.svg",
                                 "io.github.pulcro.Pulcro-locked-symbolic.svg"})
            platform->resources[std::string("icons/") + icon] =
                std::string(PULCRO_RESOURCE_DIR "/icons/") + icon;
        auto store = std::make_unique<SettingsStore>(dir.filePath("settings.json"));
        store->writeBool(settings::onboardingComplete, true);
        const qsizetype registered = trayWatcher()->items().size();
        app = std::make_unique<PulcroApp>(std::move(sim), std::move(store),
                                          std::make_unique<FixedSystemAppearance>());
        ASSERT_TRUE(app->showWindows());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return trayWatcher()->items().size() > registered; }, 10000))
            << "the tray item never registered with the watcher";
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app->mainWindow()));
        ASSERT_TRUE(app->closesToTray());
    }

    // Whatever the program sent the server before now has reached it: a call of its own after
    // them is answered once they have been handled (one sender's messages keep their order).
    void roundTrip() {
        if (!serving)
            return;
        QDBusMessage ping = QDBusMessage::createMethodCall(kService, kPath, kService,
                                                           QStringLiteral("GetCapabilities"));
        QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(ping, 10000);
        ASSERT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, 15000));
        ASSERT_FALSE(pending.isError()) << pending.error().message().toStdString();
    }

    void closeAndWaitHidden() {
        QQuickWindow* window = app->mainWindow();
        window->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 10000))
            << "closing did not hide the window";
    }

    QTemporaryDir dir;
    StandInNotifications notifications;
    bool serving = false;
    SimulatedPlatform* platform = nullptr;
    std::unique_ptr<PulcroApp> app;
};

TEST_F(TrayNotice, theFirstCloseIntoTheTraySaysSoOnceAndIsRemembered) {
    serveNotifications();
    start();
    QSignalSpy answered(&app->notifier(), &DesktopNotifier::answered);
    closeAndWaitHidden();
    ASSERT_TRUE(answered.wait(10000) || answered.size() == 1);
    EXPECT_TRUE(answered.constFirst().constFirst().toBool());
    ASSERT_EQ(notifications.shown().size(), 1u);
    const auto& shown = notifications.shown().front();
    EXPECT_EQ(shown.appName, QStringLiteral("Pulcro"));
    EXPECT_EQ(shown.appIcon, QStringLiteral(PULCRO_APP_ID));
    EXPECT_EQ(shown.hints.value(QStringLiteral("desktop-entry")).toString(),
              QStringLiteral(PULCRO_APP_ID));
    EXPECT_EQ(shown.summary, PulcroApp::tr("Pulcro sigue en la bandeja del sistema"));
    EXPECT_TRUE(shown.body.contains(
        PulcroApp::tr("Cerrar la ventana no cierra Pulcro.").section(QLatin1Char(' '), 0, 2)))
        << shown.body.toStdString();
    EXPECT_TRUE(app->settings().boolValue(settings::trayNoticeShown, false));

    // Back and closed again: nothing more is said.
    app->activateMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app->mainWindow()));
    closeAndWaitHidden();
    roundTrip();
    EXPECT_EQ(notifications.shown().size(), 1u);

    // Nor by a later start with the same settings.
    app.reset();
    start();
    closeAndWaitHidden();
    roundTrip();
    EXPECT_EQ(notifications.shown().size(), 1u);
}

TEST_F(TrayNotice, withoutANotificationServerTheWindowStillClosesAndNothingIsRemembered) {
    ASSERT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(kService));
    start();
    QSignalSpy answered(&app->notifier(), &DesktopNotifier::answered);
    closeAndWaitHidden();
    ASSERT_TRUE(answered.wait(10000) || answered.size() == 1);
    EXPECT_FALSE(answered.constFirst().constFirst().toBool());
    EXPECT_FALSE(app->settings().contains(settings::trayNoticeShown));
    EXPECT_TRUE(app->trayItem()->trayIcon().isVisible());

    // A server that comes later is told at the next close.
    serveNotifications();
    app->activateMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app->mainWindow()));
    closeAndWaitHidden();
    ASSERT_TRUE(answered.wait(10000) || answered.size() == 2);
    EXPECT_EQ(notifications.shown().size(), 1u);
}

// A close while the keyboard is locked leaves the window up, in its locked form, with its
// unlock button; the lock goes on and says so. After the lock the window closes as before.
TEST_F(TrayNotice, aCloseDuringALockLeavesTheWindowShowingTheLock) {
    serveNotifications();
    start();
    QQuickWindow* window = app->mainWindow();
    app->blocker().lock();
    ASSERT_TRUE(app->blocker().isLocked());
    window->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isExposed());
    EXPECT_TRUE(app->blocker().isLocked());
    EXPECT_EQ(app->trayItem()->iconName(), QStringLiteral(PULCRO_APP_ID "-locked-symbolic"));
    roundTrip();
    EXPECT_TRUE(notifications.shown().empty()) << "a close that closed nothing said it did";

    app->blocker().unlock();
    ASSERT_FALSE(app->blocker().isLocked());
    closeAndWaitHidden();
    EXPECT_TRUE(QTest::qWaitFor([&] { return notifications.shown().size() == 1; }, 10000));
}

} // namespace
} // namespace pulcro::testing
