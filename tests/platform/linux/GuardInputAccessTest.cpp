#include "platform/linux/evdev/GuardInputAccess.h"
#include "PrivateBus.h"
#include "StandInPolkit.h"
#include "platform/linux/evdev/GuardLocator.h"
#include "platform/linux/evdev/PolkitAuthority.h"

#include <gtest/gtest.h>

namespace pulcro::testing {
namespace {

using Answer = StandInPolkit::Answer;

class GuardAccess : public ::testing::Test {
protected:
    void SetUp() override {
        if (bus.address().isEmpty())
            GTEST_SKIP() << "dbus-daemon is not available to run a private bus";
    }

    GuardInputAccess access(GuardInputAccess::Facts facts) {
        return GuardInputAccess(std::move(facts), *authority, [this] { ++guidanceShown; });
    }
    static GuardInputAccess::Facts installedGuard() {
        return {QString::fromLatin1(GuardLocator::kPolkitExecPath), false, true, true};
    }

    PrivateBus bus;
    std::unique_ptr<PolkitAuthority> authority = std::make_unique<PolkitAuthority>(bus.address());
    int guidanceShown = 0;
};

TEST_F(GuardAccess, theInstalledGuardIsGrantedWhenPolkitAllowsItNowOrAfterThePassword) {
    StandInPolkit polkit(bus.address());
    ASSERT_TRUE(polkit.isReady());
    struct Row {
        const char* name;
        Answer answer;
        bool accessGranted;
        InputAccessRoute route; // what the guidance tells the user
    };
    const Row rows[] = {
        {"yes: a polkit rule", Answer::yes, true, InputAccessRoute::polkitRule},
        {"challenge: the password dialog will ask", Answer::challenge, true,
         InputAccessRoute::password},
        {"no", Answer::no, false, InputAccessRoute::notPermitted},
        {"an error of polkit's own (action not installed)", Answer::polkitError, false,
         InputAccessRoute::notPermitted},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        polkit.setAnswer(r.answer);
        GuardInputAccess t = access(installedGuard());
        EXPECT_EQ(t.isGranted(false), r.accessGranted);
        EXPECT_EQ(t.route(), r.route);
        const StandInPolkit::Question q = polkit.lastQuestion();
        EXPECT_EQ(q.actionId, QString::fromLatin1(GuardLocator::kPolkitAction));
        EXPECT_EQ(q.flags, 0u) << "never allow interaction when only asking";
        // The subject is this process as the bus knows it, not a pid it could lie about.
        EXPECT_EQ(q.subjectKind, QStringLiteral("system-bus-name"));
        EXPECT_TRUE(q.subjectName.startsWith(':')) << q.subjectName.toStdString();
    }
    EXPECT_EQ(guidanceShown, 0);
}

TEST_F(GuardAccess, withoutPolkitThePasswordRouteIsClosed) {
    // Nobody owns polkit's name on this bus.
    EXPECT_FALSE(access(installedGuard()).isGranted(false));
    PolkitAuthority nowhere(QStringLiteral("unix:path=/nonexistent/bus"));
    EXPECT_EQ(nowhere.check(QString::fromLatin1(GuardLocator::kPolkitAction)),
              PolkitAuthority::Answer::unavailable);
}

TEST_F(GuardAccess, whatPolkitIsAskedDependsOnWhereTheGuardIs) {
    StandInPolkit polkit(bus.address());
    ASSERT_TRUE(polkit.isReady());
    polkit.setAnswer(Answer::yes);
    struct Row {
        const char* name;
        QString guard; // empty: none found
        bool direct;
        bool installed;
        bool pkexec;
        bool accessGranted;
        int questions;
        const char* action;
        InputAccessRoute route;
    };
    const QString built = QStringLiteral("/build/src/guard/pulcro-guard");
    const QString installed = QString::fromLatin1(GuardLocator::kPolkitExecPath);
    const Row rows[] = {
        {"devices open to this user: no question", built, true, false, false, true, 0, "",
         InputAccessRoute::inputGroup},
        {"no guard at all", QString(), true, false, true, false, 0, "",
         InputAccessRoute::guardMissing},
        {"no pkexec", installed, false, true, false, false, 0, "", InputAccessRoute::notPermitted},
        // Never under pkexec's generic action, whose rules are not Pulcro's.
        {"a guard in a build tree is not run through pkexec", built, false, false, true, false, 0,
         "", InputAccessRoute::notPermitted},
        {"the installed guard through pkexec, under Pulcro's action", installed, false, true, true,
         true, 1, GuardLocator::kPolkitAction, InputAccessRoute::polkitRule},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        GuardInputAccess::Facts facts;
        if (!r.guard.isEmpty())
            facts.guard = r.guard;
        facts.directAccess = r.direct;
        facts.installed = r.installed;
        facts.pkexec = r.pkexec;
        const int before = polkit.calls();
        GuardInputAccess t = access(facts);
        EXPECT_EQ(t.isGranted(false), r.accessGranted);
        EXPECT_EQ(t.route(), r.route);
        EXPECT_EQ(polkit.calls() - before, r.questions);
        if (r.questions > 0) {
            EXPECT_EQ(polkit.lastQuestion().actionId, QString::fromLatin1(r.action));
        }
    }
}

TEST_F(GuardAccess, promptingWhileTheGuardCannotRunShowsTheGuidance) {
    StandInPolkit polkit(bus.address());
    ASSERT_TRUE(polkit.isReady());
    polkit.setAnswer(Answer::no);
    GuardInputAccess t = access(installedGuard());
    EXPECT_FALSE(t.isGranted(false));
    EXPECT_EQ(guidanceShown, 0);
    EXPECT_FALSE(t.isGranted(true));
    EXPECT_EQ(guidanceShown, 1);
    // Granted by an administrator while Pulcro runs: seen at the next question, no guidance.
    polkit.setAnswer(Answer::challenge);
    EXPECT_TRUE(t.isGranted(true));
    EXPECT_EQ(guidanceShown, 1);
}

} // namespace
} // namespace pulcro::testing
