/*
 * Tests reading and setting Caps Lock against a real X server. The fixture starts an Xvfb, learns
 * its display number from the server's output and connects to it; the tests then change the lock
 * through XkbCapsLock or through a key press sent by xdotool. A second connection reads the state
 * back, which shows that a change reached the server and not just the object that made it.
 */
#include "platform/linux/xkb/XkbCapsLock.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

namespace pulcro::testing {
namespace {

// An Xvfb of the test's own on a display number it picks itself, and a connection to it.
class XkbCapsLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty())
            GTEST_SKIP() << "Xvfb is not installed";
        server.setProgram(xvfb);
        // With -displayfd 1 the server picks a free display and writes its number to standard
        // output, which is the channel read below.
        server.setArguments({"-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp"});
        server.start();
        ASSERT_TRUE(server.waitForStarted(10000));
        // Data may arrive without its line end, so this waits until a whole line is there. A
        // timeout or the server's exit ends the loop too; the line is then empty and the assertion
        // below reports it.
        while (!server.canReadLine() && server.waitForReadyRead(20000)) {
        }
        const QByteArray number = server.readLine().trimmed();
        ASSERT_FALSE(number.isEmpty()) << "Xvfb did not report its display";
        display = ":" + QString::fromLatin1(number);
        connection = xcb_connect(display.toLatin1().constData(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(connection), 0);
    }
    void TearDown() override {
        // Still null when SetUp stopped before connecting. A connection that failed is not null
        // and must be released as well.
        if (connection)
            xcb_disconnect(connection);
        if (server.state() != QProcess::NotRunning) {
            server.terminate();
            server.waitForFinished(5000);
        }
    }
    // Presses and releases Caps Lock as a keyboard would (XTest), from another client.
    void pressCapsLock() {
        const QString xdotool = QStandardPaths::findExecutable("xdotool");
        if (xdotool.isEmpty())
            GTEST_SKIP() << "xdotool is not installed";
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        p.setProcessEnvironment(env);
        p.start(xdotool, {"key", "Caps_Lock"});
        ASSERT_TRUE(p.waitForFinished(10000));
        ASSERT_EQ(p.exitCode(), 0);
    }
    // The lock state as a separate client of the same server sees it.
    std::optional<bool> seenByAnotherClient() {
        xcb_connection_t* other = xcb_connect(display.toLatin1().constData(), nullptr);
        auto caps = XkbCapsLock::create(other);
        const auto state = caps ? caps->read() : std::nullopt;
        // Released before the disconnect, since it was created on this connection.
        caps.reset();
        xcb_disconnect(other);
        return state;
    }

    QProcess server;
    QString display;
    xcb_connection_t* connection = nullptr;
};

TEST_F(XkbCapsLockTest, readsAndSetsTheServersLockState) {
    auto caps = XkbCapsLock::create(connection);
    ASSERT_NE(caps, nullptr);
    EXPECT_EQ(caps->read(), false);

    caps->set(true);
    EXPECT_EQ(caps->read(), true);
    EXPECT_EQ(seenByAnotherClient(), true);

    caps->set(false);
    EXPECT_EQ(caps->read(), false);
    EXPECT_EQ(seenByAnotherClient(), false);
}

TEST_F(XkbCapsLockTest, aCapsLockPressIsSeenAndCanBeUndone) {
    auto caps = XkbCapsLock::create(connection);
    ASSERT_NE(caps, nullptr);
    pressCapsLock();
    EXPECT_EQ(caps->read(), true);
    caps->set(false);
    EXPECT_EQ(seenByAnotherClient(), false);
    // Two presses cancel out: the lock goes from off to on and back to off.
    pressCapsLock();
    pressCapsLock();
    EXPECT_EQ(caps->read(), false);
}

TEST(XkbCapsLock, declinesWithoutAConnection) {
    EXPECT_EQ(XkbCapsLock::create(nullptr), nullptr);
}

} // namespace
} // namespace pulcro::testing
