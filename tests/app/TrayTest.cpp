#include "MainLoopWait.h"
#include "QuickItemTree.h"
#include "StandInWatcher.h"
#include "TrayTestEnvironment.h"
#include "app/PulcroApp.h"
#include "app/TrayItem.h"
#include "model/SettingsKeys.h"
#include "platform/SystemAppearance.h"
#include "platform/linux/x11/X11Session.h"
#include "platform/testing/SimulatedPlatform.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDir>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <xcb/xcb.h>

namespace pulcro::testing {
namespace {

// The pixels of an IconPixmap property (a(iiay)), all sizes one after the other.
QByteArray iconBytes(const QVariant& value) {
    // Stays empty when the property could not be read or is of another type, so callers must check
    // for emptiness before they compare two results.
    QByteArray out;
    // QtDBus hands over a structure it has no registered type for as a raw QDBusArgument, which
    // has to be taken apart by hand.
    if (!value.canConvert<QDBusArgument>())
        return out;
    const QDBusArgument arg = value.value<QDBusArgument>();
    arg.beginArray();
    while (!arg.atEnd()) {
        int width = 0, height = 0;
        QByteArray pixels;
        arg.beginStructure();
        // The fields must be read in the order of the signature. Width and height are read just to
        // get past them to the pixel bytes.
        arg >> width >> height >> pixels;
        arg.endStructure();
        out += pixels;
    }
    arg.endArray();
    return out;
}

// The program's tray item as the desktop's panel sees it over the bus.
class TrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp before anything is built, so app stays null and TearDown
        // must cope with that.
        if (!traySkipReason().empty())
            GTEST_SKIP() << traySkipReason();
        ASSERT_TRUE(dir.isValid());
        auto sim = std::make_unique<SimulatedPlatform>();
        // Taken before the move below: the app gets ownership, and this plain pointer keeps the
        // simulated platform within reach of the test.
        platform = sim.get();
        // The focus as the X server has it: a grab must leave it on the panel.
        platform->keyboardFocusWindow = [] { return X11Session::inputFocusWindow(); };
        for (const char* icon : {"io.github.pulcro.Pulcro-symbolic.svg",
                                 "io.github.pulcro.Pulcro-locked-symbolic.svg"})
            platform->resources[std::string("icons/") + icon] =
                std::string(PULCRO_RESOURCE_DIR "/icons/") + icon;
        auto store = std::make_unique<SettingsStore>(dir.filePath("settings.json"));
        // Written before the app is built, so that it starts with onboarding already marked as
        // done.
        store->writeBool(settings::onboardingComplete, true);
        // The watcher outlives the single tests, so its list may hold entries from earlier ones.
        // The count is taken before the app exists; with 2 entries now, the wait below ends at 3.
        const qsizetype registered = trayWatcher()->items().size();
        app = std::make_unique<PulcroApp>(std::move(sim), std::move(store),
                                          std::make_unique<FixedSystemAppearance>());
        ASSERT_TRUE(app->showWindows());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return trayWatcher()->items().size() > registered; }, 10000))
            << "the tray item never registered with the watcher";
        // The entry that has just been added is taken from the end of the list.
        service = trayWatcher()->items().constLast();
    }
    // The app goes while the temporary directory with its settings file still exists. After a
    // skipped SetUp this resets a null pointer, which does nothing.
    void TearDown() override { app.reset(); }

    // A call from the panel's side, answered while this thread keeps the program running.
    QDBusMessage call(const QString& interface, const QString& method,
                      const QVariantList& args = {}) {
        QDBusMessage m = QDBusMessage::createMethodCall(
            service, QStringLiteral("/StatusNotifierItem"), interface, method);
        m.setArguments(args);
        // Asynchronous because the item answers from this same thread: a blocking call would stop
        // the event loop that has to produce the reply.
        QDBusPendingCall pending = panel().asyncCall(m, 10000);
        // The wait is longer than the call's own 10 second timeout, so an unanswered call finishes
        // as an error reply before the wait gives up.
        EXPECT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, 15000));
        return pending.reply();
    }
    // Returns an invalid QVariant when the call fails. Its toString() is empty, so the comparison
    // in the test fails instead of crashing.
    QVariant itemProperty(const char* name) {
        const QDBusMessage reply =
            call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                 {QStringLiteral("org.kde.StatusNotifierItem"), QString::fromLatin1(name)});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        // Get wraps the value in a D-Bus variant, hence the two steps: first the QDBusVariant,
        // then the value inside it.
        return reply.arguments().constFirst().value<QDBusVariant>().variant();
    }
    // Opens the panel as a click on the item does and starts a lock from its lock row.
    void lockFromThePanel(QPointer<QQuickWindow>& panelWindow, QQuickItem*& lockRow) {
        call(QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Activate"), {100, 10});
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->trayItem()->panel() != nullptr; }, 5000));
        // Results go out through references because the ASSERT macros need a function that returns
        // void.
        panelWindow = app->trayItem()->panel();
        ASSERT_TRUE(QTest::qWaitFor([&] { return panelWindow->isActive(); }, 5000));
        lockRow = itemNamed(panelWindow->contentItem(), QStringLiteral("menuLockRow"));
        ASSERT_NE(lockRow, nullptr);
        // Emits the row's signal directly, without a mouse event, so the outcome does not depend
        // on where the row is drawn.
        QMetaObject::invokeMethod(lockRow, "clicked");
        ASSERT_TRUE(app->blocker().isLocked());
    }
    // Qt keeps connections by name, so repeated calls get the same one back. It is apart from the
    // program's own session bus connection.
    static QDBusConnection panel() {
        return QDBusConnection::connectToBus(trayBusAddress(), QStringLiteral("panel-caller"));
    }

    QTemporaryDir dir;
    // Not owned; valid while app lives.
    SimulatedPlatform* platform = nullptr;
    std::unique_ptr<PulcroApp> app;
    QString service;
};

TEST_F(TrayTest, itemIsTitledPulcroAndShown) {
    EXPECT_TRUE(QSystemTrayIcon::isSystemTrayAvailable());
    EXPECT_TRUE(app->trayItem()->trayIcon().isVisible());
    EXPECT_EQ(itemProperty("Title").toString(), QStringLiteral("Pulcro"));
    EXPECT_EQ(itemProperty("Status").toString(), QStringLiteral("Active"));
}

TEST_F(TrayTest, activatingTheItemOpensThePanelAndAgainClosesIt) {
    ASSERT_EQ(app->trayItem()->panel(), nullptr);
    const QDBusMessage reply =
        call(QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Activate"), {100, 10});
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->trayItem()->panel() != nullptr; }, 5000));
    // QPointer turns null when the window is destroyed, which is how the test sees the panel
    // close.
    QPointer<QQuickWindow> panelWindow = app->trayItem()->panel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panelWindow->isVisible(); }, 5000));
    EXPECT_EQ(panelWindow->width(), 290);
    EXPECT_TRUE(panelWindow->flags() & Qt::FramelessWindowHint);
    // Next to where the panel was clicked, inside the screen.
    const QRect screen = panelWindow->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(panelWindow->geometry()));
    ASSERT_TRUE(waitUntilStill([&] { return panelWindow->grabWindow(); }));
    QDir().mkpath(QStringLiteral(PULCRO_TRAY_SCREENSHOT_DIR));
    panelWindow->grabWindow().save(
        QStringLiteral(PULCRO_TRAY_SCREENSHOT_DIR "/panel-from-tray-xcb.png"));

    ASSERT_TRUE(waitUntil([&] { return app->trayItem()->clickOpensPanel(); }));
    // The same call as the one that opened the panel; what differs is that a panel now exists.
    call(QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Activate"), {100, 10});
    EXPECT_TRUE(QTest::qWaitFor([&] { return panelWindow.isNull(); }, 5000));
    EXPECT_EQ(app->trayItem()->panel(), nullptr);
}

TEST_F(TrayTest, lockingChangesTheItemsImage) {
    const QByteArray unlocked = iconBytes(itemProperty("IconPixmap"));
    // The panel is given the theme's symbolic icon by name, and recolours it itself.
    EXPECT_EQ(itemProperty("IconName").toString(), "io.github.pulcro.Pulcro-symbolic");
    // Locks through the blocker itself, so the icon has to follow the lock state and not a click
    // in the panel.
    app->blocker().lock();
    ASSERT_TRUE(app->blocker().isLocked());
    EXPECT_EQ(itemProperty("IconName").toString(), "io.github.pulcro.Pulcro-locked-symbolic");
    const QByteArray locked = iconBytes(itemProperty("IconPixmap"));
    // Without these two checks a failed read on one side would be enough to make the images
    // differ.
    EXPECT_FALSE(unlocked.isEmpty());
    EXPECT_FALSE(locked.isEmpty());
    EXPECT_NE(unlocked, locked);
    app->blocker().unlock();
    EXPECT_EQ(iconBytes(itemProperty("IconPixmap")), unlocked);
}

TEST_F(TrayTest, thePanelStaysOpenWhenItsLockTakesTheKeyboardAndGoesWhenTheFocusMoves) {
    // The lock row starts a lock; on X11 the lock grabs the keyboard on Pulcro's own
    // connection, which tells the panel it lost the focus.
    QPointer<QQuickWindow> panelWindow;
    // Belongs to the panel's item tree, so it may be used only while panelWindow is not null.
    QQuickItem* lockRow = nullptr;
    // A failed ASSERT in the helper leaves just the helper; this wrapper ends the test too, before
    // the pointers are used.
    ASSERT_NO_FATAL_FAILURE(lockFromThePanel(panelWindow, lockRow));
    // The program's own X connection, not a new one, so that the grab comes from the same client
    // as the panel.
    xcb_connection_t* x = X11Session::connection();
    ASSERT_NE(x, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    auto* grab = xcb_grab_keyboard_reply(
        x,
        xcb_grab_keyboard(x, 1, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        nullptr);
    ASSERT_NE(grab, nullptr);
    // A refused grab still yields a reply, so a non-null pointer is not enough and the status has
    // to be read.
    EXPECT_EQ(grab->status, XCB_GRAB_STATUS_SUCCESS);
    // xcb allocates replies with malloc and leaves them to the caller to free.
    std::free(grab);
    // Accepts a vanished panel as well as an inactive one, so the lambda never dereferences null
    // and the assertion below can tell the two apart.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return panelWindow.isNull() || !panelWindow->isActive(); }, 5000))
        << "the grab did not reach the panel";
    ASSERT_FALSE(panelWindow.isNull()) << "the panel went away with its own lock's grab";
    EXPECT_TRUE(panelWindow->isVisible()) << "the panel went away with its own lock's grab";
    EXPECT_EQ(lockRow->property("title").toString(), QStringLiteral("Desbloquear teclado"));
    // Only the locked form's rows remain.
    auto* options = itemNamed(panelWindow->contentItem(), QStringLiteral("menuOptionsSection"));
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->isVisible());
    QDir().mkpath(QStringLiteral(PULCRO_TRAY_SCREENSHOT_DIR));
    panelWindow->grabWindow().save(
        QStringLiteral(PULCRO_TRAY_SCREENSHOT_DIR "/panel-locked-from-its-row.png"));

    // The lock ends from the same row; then another window taking the focus closes the panel.
    QMetaObject::invokeMethod(lockRow, "clicked");
    EXPECT_FALSE(app->blocker().isLocked());
    // The test took this grab itself, so it must also give it back; otherwise the keyboard would
    // stay grabbed when the focus moves below.
    xcb_ungrab_keyboard(x, XCB_CURRENT_TIME);
    // An ungrab has no reply to wait for, so without the flush the request could stay in the
    // client's buffer.
    xcb_flush(x);
    ASSERT_FALSE(panelWindow.isNull()) << "the panel went away when its lock ended";
    EXPECT_TRUE(panelWindow->isVisible());
    app->mainWindow()->requestActivate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return panelWindow.isNull(); }, 5000))
        << "the panel stayed open while another window had the focus";
}

TEST_F(TrayTest, aLockFromThePanelWithTheWindowClosedBringsTheWindowBackBesideThePanel) {
    QQuickWindow* window = app->mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The window object outlives the close, and the same pointer is used to see it return.
    window->close(); // into the tray
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));

    QPointer<QQuickWindow> panelWindow;
    QQuickItem* lockRow = nullptr;
    ASSERT_NO_FATAL_FAILURE(lockFromThePanel(panelWindow, lockRow));
    // The window that shows the lock's progress and its unlock button is back, and the panel
    // stays open in its locked form.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(panelWindow.isNull());
    // The expectation above does not stop the test, so the pointer is checked again before it is
    // followed.
    EXPECT_TRUE(panelWindow && panelWindow->isVisible());

    // Ending the lock leaves the window where it is.
    app->blocker().unlock();
    EXPECT_TRUE(window->isVisible());
}

} // namespace
} // namespace pulcro::testing
