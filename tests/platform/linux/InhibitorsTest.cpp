#include "PrivateBus.h"
#include "StandInLogind.h"
#include "platform/linux/LogindInhibitors.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace pulcro::testing {
namespace {

// The logind backend against a stand-in logind on a private bus.
class LogindInhibitorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (bus.address().isEmpty())
            GTEST_SKIP() << "dbus-daemon could not be started";
        logind = std::make_unique<StandInLogind>(bus.address());
        ASSERT_TRUE(logind->isReady());
        inhibitors = LogindInhibitors::create(bus.address());
        ASSERT_NE(inhibitors, nullptr);
    }
    void TearDown() override {
        inhibitors.reset();
        logind.reset();
    }
    bool released(std::size_t index) {
        return QTest::qWaitFor([&] { return !logind->inhibitorHeld(index); }, 10000);
    }

    PrivateBus bus;
    std::unique_ptr<StandInLogind> logind;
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
