#pragma once

#include "PrivateBus.h"
#include "StandInLogind.h"

#include <gtest/gtest.h>

#include <memory>

namespace pulcro::testing {

// A private bus with the stand-in logind on it, for the tests of the backends that speak to
// logind. A fixture built on it calls StandInLogindTest::SetUp() first and stops there when that
// skipped the test (no dbus-daemon) or failed (the stand-in never came up): see logindUp().
class StandInLogindTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (bus.address().isEmpty())
            GTEST_SKIP() << "dbus-daemon could not be started";
        logind = std::make_unique<StandInLogind>(bus.address());
        ASSERT_TRUE(logind->isReady());
    }
    void TearDown() override { logind.reset(); }
    // The bus and the stand-in run: the rest of a fixture's SetUp goes on.
    bool logindUp() const { return !IsSkipped() && !HasFatalFailure(); }

    PrivateBus bus;
    std::unique_ptr<StandInLogind> logind;
};

} // namespace pulcro::testing
