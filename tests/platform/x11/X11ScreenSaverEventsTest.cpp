#include "MainLoopWait.h"
#include "X11TestEnvironment.h"

#include "platform/linux/LinuxPlatform.h"
#include "platform/linux/x11/X11ScreenSaverEvents.h"
#include "platform/linux/x11/X11Session.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace pulcro::testing {
namespace {

// Counts the screen saver's notify events that get past the filters installed after it.
class NotifyCounter final : public QAbstractNativeEventFilter {
public:
    explicit NotifyCounter(xcb_connection_t* connection) {
        const char name[] = "MIT-SCREEN-SAVER";
        xcb_query_extension_reply_t* ext = xcb_query_extension_reply(
            connection, xcb_query_extension(connection, sizeof name - 1, name), nullptr);
        if (ext && ext->present)
            notify_ = ext->first_event; // ScreenSaverNotify is the extension's first event
        std::free(ext);
    }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (type == "xcb_generic_event_t" && notify_ >= 0 &&
            (event->response_type & 0x7f) == notify_)
            ++seen;
        return false;
    }
    int seen = 0;

private:
    int notify_ = -1;
};

// The private server's own screen saver, switched on and off with xset, seen through Qt's
// connection to that server.
class X11ScreenSaverEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!x11SkipReason().empty())
            GTEST_SKIP() << x11SkipReason();
        xset = QStandardPaths::findExecutable("xset");
        if (xset.isEmpty())
            GTEST_SKIP() << "xset is not installed (x11-xserver-utils)";
        connection = X11Session::connection();
        ASSERT_NE(connection, nullptr);
    }
    void TearDown() override {
        if (!xset.isEmpty() && connection)
            runXset("reset");
    }

    // "activate" starts the server's screen saver at once, "reset" ends it.
    void runXset(const char* action) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", QString::fromStdString(x11Display()));
        p.setProcessEnvironment(env);
        p.start(xset, {"s", action});
        ASSERT_TRUE(p.waitForFinished(10000));
        ASSERT_EQ(p.exitCode(), 0);
    }
    // Lets every event the server sent so far reach Qt's filters and the queued handlers.
    void settle() {
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        waitUntil([] { return false; }, 500);
    }

    QString xset;
    xcb_connection_t* connection = nullptr;
};

TEST_F(X11ScreenSaverEventsTest, firesWhenTheServerBlanksTheScreenOnly) {
    // Filters run newest first: this one sees what the backend lets through.
    NotifyCounter after(connection);
    QCoreApplication::instance()->installNativeEventFilter(&after);
    auto events = X11ScreenSaverEvents::create(connection);
    ASSERT_NE(events, nullptr);
    int slept = 0;
    int other = 0;
    int unwatched = 0;
    events->watch(SessionEvent::screensBlanked, [&] { ++slept; });
    for (SessionEvent e : {SessionEvent::prepareForSleep, SessionEvent::sessionInactive,
                           SessionEvent::prepareForShutdown, SessionEvent::sessionLocked})
        events->watch(e, [&] { ++other; });
    events->unwatch(events->watch(SessionEvent::screensBlanked, [&] { ++unwatched; }));

    runXset("activate");
    ASSERT_TRUE(waitUntil([&] { return slept == 1; }));
    EXPECT_GE(after.seen, 1) << "the backend swallowed the notify event";

    // Ending the saver is no sleep; starting it again is.
    runXset("reset");
    settle();
    EXPECT_EQ(slept, 1);
    runXset("activate");
    ASSERT_TRUE(waitUntil([&] { return slept >= 2; }));
    settle();
    EXPECT_EQ(slept, 2);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(unwatched, 0);
}

TEST_F(X11ScreenSaverEventsTest, resettingAnInactiveSaverDoesNotFire) {
    auto events = X11ScreenSaverEvents::create(connection);
    ASSERT_NE(events, nullptr);
    int slept = 0;
    events->watch(SessionEvent::screensBlanked, [&] { ++slept; });
    runXset("reset");
    settle();
    EXPECT_EQ(slept, 0);
}

TEST_F(X11ScreenSaverEventsTest, thePlatformsSessionEventsIncludeTheServersSaver) {
    LinuxPlatform platform;
    int slept = 0;
    const WatchToken token =
        platform.sessionEvents().watch(SessionEvent::screensBlanked, [&] { ++slept; });
    runXset("activate");
    ASSERT_TRUE(waitUntil([&] { return slept >= 1; }));

    platform.sessionEvents().unwatch(token);
    runXset("reset");
    runXset("activate");
    settle();
    EXPECT_EQ(slept, 1);
}

TEST(X11ScreenSaverEventsDeclines, withoutAConnection) {
    EXPECT_EQ(X11ScreenSaverEvents::create(nullptr), nullptr);
}

} // namespace
} // namespace pulcro::testing
