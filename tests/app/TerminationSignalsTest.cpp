#include "app/TerminationSignals.h"

#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace pulcro::testing {
namespace {

bool hasDefaultAction(int signalNumber) {
    struct sigaction current {};
    ::sigaction(signalNumber, nullptr, &current);
    return current.sa_handler == SIG_DFL;
}

TEST(TerminationSignals, eachSignalArrivesOnTheMainLoopOnceThenHasItsDefaultActionAgain) {
    for (int s : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(s);
        TerminationSignals terminations;
        ASSERT_TRUE(terminations.isInstalled());
        EXPECT_FALSE(hasDefaultAction(s));
        std::vector<int> received;
        QObject::connect(&terminations, &TerminationSignals::received,
                         [&](int n) { received.push_back(n); });
        ASSERT_EQ(::raise(s), 0);      // the process goes on: the handler only wrote to the pipe
        EXPECT_TRUE(received.empty()); // nothing runs inside the handler itself
        ASSERT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }, 10000));
        EXPECT_EQ(received, std::vector<int>{s});
        // A second one would end the process at once, as it would without us.
        EXPECT_TRUE(hasDefaultAction(s));
    }
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        EXPECT_TRUE(hasDefaultAction(s));
}

TEST(TerminationSignals, oneInstanceAtATime) {
    TerminationSignals first;
    TerminationSignals second;
    EXPECT_TRUE(first.isInstalled());
    EXPECT_FALSE(second.isInstalled());
}

} // namespace
} // namespace pulcro::testing
