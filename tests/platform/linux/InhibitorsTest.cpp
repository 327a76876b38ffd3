#include "StandInLogindTest.h"
#include "engine/KeyboardBlocker.h"
#include "model/SettingsStore.h"
#include "platform/linux/session/DBusSessionEvents.h"
#include "platform/linux/session/LogindInhibitors.h"
#include "platform/testing/SimulatedPlatform.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace pulcro::testing {
namespace {

// The logind backend against a stand-in logind on a private bus.
class LogindInhibitorsTest : public StandInLogindTest {
protected:
    void SetUp() override {
        StandInLogindTest::SetUp();
        if (!logindUp())
            return;
        inhibitors = LogindInhibitors::create(bus.address());
        ASSERT_NE(inhibitors, nullptr);
    }
    void TearDown() override {
        inhibitors.reset();
        StandInLogindTest::TearDown();
    }
    bool released(std::size_t index) {
        return QTest::qWaitFor([&] { return !logind->inhibitorHeld(index); }, 10000);
    }

    std::unique_ptr<LogindInhibitors> inhibitors;
};

TEST_F(LogindInhibitorsTest, eachInhibitionIsAskedForByNameAndHeldUntilReleased) {
    const InhibitorToken sleep =
        inhibitors->take(Inhibition::delaySleepAndShutdown, "Limpieza del teclado en curso");
    const InhibitorToken keys = inhibitors->take(Inhibition::blockPowerKeys, "Teclas de encendido");
    ASSERT_NE(sleep, 0u);
    ASSERT_NE(keys, 0u);
    EXPECT_NE(sleep, keys);

    const auto requests = logind->inhibitRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].what, "sleep:shutdown");
    EXPECT_EQ(requests[0].who, "Pulcro");
    EXPECT_EQ(requests[0].why, "Limpieza del teclado en curso");
    EXPECT_EQ(requests[0].mode, "delay");
    // The lid switch is left to logind: closing the lid still sleeps, which ends the lock.
    EXPECT_EQ(requests[1].what, "handle-power-key:handle-suspend-key:handle-hibernate-key");
    EXPECT_EQ(requests[1].mode, "block");
    EXPECT_TRUE(logind->inhibitorHeld(0));
    EXPECT_TRUE(logind->inhibitorHeld(1));

    inhibitors->release(sleep);
    EXPECT_TRUE(released(0));
    EXPECT_TRUE(logind->inhibitorHeld(1));
    inhibitors->release(sleep); // a second release of the same token does nothing
    inhibitors->release(0);
    EXPECT_TRUE(logind->inhibitorHeld(1));

    // Whatever is still held goes with the backend (and with the process).
    inhibitors.reset();
    EXPECT_TRUE(released(1));
}

TEST_F(LogindInhibitorsTest, aRefusedInhibitGivesNoToken) {
    logind->refuseInhibit = true;
    EXPECT_EQ(inhibitors->take(Inhibition::blockPowerKeys, "x"), 0u);
    EXPECT_EQ(inhibitors->take(Inhibition::delaySleepAndShutdown, "x"), 0u);
    logind->refuseInhibit = false;
    EXPECT_NE(inhibitors->take(Inhibition::blockPowerKeys, "x"), 0u);
}

// The engine with logind's inhibitors and session events on the private bus (the rest
// simulated): the delay inhibitor is taken at lock, a PrepareForSleep or PrepareForShutdown ends
// the lock while the inhibitor is still held, and it is closed right after; an ordinary unlock
// closes it too.
TEST_F(LogindInhibitorsTest, theEngineEndsItsLockBeforeItLetsSleepOrShutdownGoAhead) {
    DBusSessionEvents events(bus.address(), bus.address());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events.sessionPath().isEmpty(); }, 10000));
    SimulatedPlatform platform;
    platform.inhibitorsOverride = inhibitors.get();
    platform.sessionEventsOverride = &events;
    QTemporaryDir dir;
    SettingsStore settings(dir.filePath(QStringLiteral("settings.json")));
    KeyboardBlocker engine(platform, settings);

    std::size_t lock = 0; // index of this lock's first Inhibit request
    bool heldWhenTheLockEnded = false;
    QObject::connect(&engine, &KeyboardBlocker::isLockedChanged, [&] {
        if (!engine.isLocked())
            heldWhenTheLockEnded = logind->inhibitorHeld(lock);
    });
    for (const char* signal : {"PrepareForSleep", "PrepareForShutdown"}) {
        SCOPED_TRACE(signal);
        lock = logind->inhibitRequests().size();
        engine.lock();
        ASSERT_TRUE(engine.isLocked());
        const auto requests = logind->inhibitRequests();
        ASSERT_EQ(requests.size(), lock + 2);
        EXPECT_EQ(requests[lock].what, "sleep:shutdown");
        EXPECT_EQ(requests[lock].mode, "delay");
        EXPECT_EQ(requests[lock].who, "Pulcro");
        EXPECT_FALSE(requests[lock].why.isEmpty());
        EXPECT_EQ(requests[lock + 1].mode, "block");
        EXPECT_TRUE(logind->inhibitorHeld(lock));

        heldWhenTheLockEnded = false;
        sendSignal(logind->bus(), QStringLiteral("/org/freedesktop/login1"),
                   QStringLiteral("org.freedesktop.login1.Manager"), QString::fromLatin1(signal),
                   {true});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !engine.isLocked(); }, 10000));
        EXPECT_TRUE(heldWhenTheLockEnded) << "the inhibitor was closed before the lock ended";
        EXPECT_TRUE(released(lock));
        EXPECT_TRUE(released(lock + 1));
    }

    lock = logind->inhibitRequests().size();
    engine.lock();
    ASSERT_TRUE(logind->inhibitorHeld(lock));
    engine.unlock();
    EXPECT_TRUE(released(lock));
    EXPECT_TRUE(released(lock + 1));
}

TEST(LogindInhibitors, aBusWithoutLogindGivesNoTokenAndNoBusNoBackend) {
    PrivateBus bus;
    if (bus.address().isEmpty())
        GTEST_SKIP() << "dbus-daemon could not be started";
    auto inhibitors = LogindInhibitors::create(bus.address());
    ASSERT_NE(inhibitors, nullptr);
    EXPECT_EQ(inhibitors->take(Inhibition::delaySleepAndShutdown, "x"), 0u);
    EXPECT_EQ(LogindInhibitors::create(QStringLiteral("unix:path=/nonexistent/bus")), nullptr);
}

} // namespace
} // namespace pulcro::testing
