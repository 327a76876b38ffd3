#include "platform/linux/evdev/GuardInputAccess.h"
#include "MainLoopWait.h"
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
        bool asks;
        const char* action;
        InputAccessRoute route;
    };
    const QString built = QStringLiteral("/build/src/guard/pulcro-guard");
    const QString installed = QString::fromLatin1(GuardLocator::kPolkitExecPath);
    const Row rows[] = {
        {"devices open to this user: no question", built, true, false, false, true, false, "",
         InputAccessRoute::inputGroup},
        {"no guard at all", QString(), true, false, true, false, false, "",
         InputAccessRoute::guardMissing},
        {"no pkexec", installed, false, true, false, false, false, "",
         InputAccessRoute::notPermitted},
        // Never under pkexec's generic action, whose rules are not Pulcro's.
        {"a guard in a build tree is not run through pkexec", built, false, false, true, false,
         false, "", InputAccessRoute::notPermitted},
        {"the installed guard through pkexec, under Pulcro's action", installed, false, true, true,
         true, true, GuardLocator::kPolkitAction, InputAccessRoute::polkitRule},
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
        // Once when made, and again (without waiting) for the next question.
        if (r.asks) {
            EXPECT_TRUE(waitUntil([&] { return polkit.calls() - before == 2; }));
            EXPECT_EQ(polkit.lastQuestion().actionId, QString::fromLatin1(r.action));
        } else {
            EXPECT_EQ(polkit.calls(), before);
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
}

// A lock asks whether the guard may run: polkit's last answer says, at once, and polkit is asked
// again for the next time without waiting. A polkit that does not answer now holds nothing up.
TEST_F(GuardAccess, aQuestionIsAnsweredFromPolkitsLastAnswerWithoutWaitingForIt) {
    StandInPolkit polkit(bus.address());
    ASSERT_TRUE(polkit.isReady());
    polkit.setAnswer(Answer::challenge);
    GuardInputAccess t = access(installedGuard());
    ASSERT_EQ(t.polkitAnswer(), PolkitAuthority::Answer::challenge);

    polkit.holdReplies();
    polkit.setAnswer(Answer::no);
    const int before = polkit.calls();
    // Waiting on a polkit that holds its reply would end, after its time-out, as "unavailable".
    EXPECT_TRUE(t.isGranted(true));
    EXPECT_EQ(t.route(), InputAccessRoute::password);
    EXPECT_EQ(guidanceShown, 0);
    ASSERT_TRUE(waitUntil([&] { return polkit.calls() > before; })) << "asked again";
    polkit.releaseReplies();
    ASSERT_TRUE(waitUntil([&] { return t.polkitAnswer() == PolkitAuthority::Answer::no; }));
    EXPECT_FALSE(t.isGranted(false));
    EXPECT_EQ(t.route(), InputAccessRoute::notPermitted);
}

// Granted by an administrator while Pulcro runs: polkit says so, and the first lock after it
// needs no second try.
TEST_F(GuardAccess, polkitsChangedSignalBringsItsNewAnswer) {
    StandInPolkit polkit(bus.address());
    ASSERT_TRUE(polkit.isReady());
    polkit.setAnswer(Answer::no);
    GuardInputAccess t = access(installedGuard());
    ASSERT_EQ(t.polkitAnswer(), PolkitAuthority::Answer::no);
    polkit.setAnswer(Answer::yes);
    polkit.sendChanged();
    ASSERT_TRUE(waitUntil([&] { return t.polkitAnswer() == PolkitAuthority::Answer::yes; }));
    EXPECT_TRUE(t.isGranted(true));
    EXPECT_EQ(t.route(), InputAccessRoute::polkitRule);
    EXPECT_EQ(guidanceShown, 0);
}

// An access gone before polkit answers hears nothing.
TEST_F(GuardAccess, anAnswerAfterTheAccessIsGoneGoesNowhere) {
    StandInPolkit polkit(bus.address());
    ASSERT_TRUE(polkit.isReady());
    polkit.setAnswer(Answer::yes);
    {
        GuardInputAccess t = access(installedGuard());
        polkit.holdReplies();
        const int before = polkit.calls();
        t.isGranted(false);
        ASSERT_TRUE(waitUntil([&] { return polkit.calls() > before; }));
    }
    polkit.releaseReplies();
    // The reply arrives and is dropped; a second authority's question still gets its answer.
    PolkitAuthority::Answer heard = PolkitAuthority::Answer::unavailable;
    QObject context;
    authority->ask(QString::fromLatin1(GuardLocator::kPolkitAction), &context,
                   [&](PolkitAuthority::Answer a) { heard = a; });
    EXPECT_TRUE(waitUntil([&] { return heard == PolkitAuthority::Answer::yes; }));
}

} // namespace
} // namespace pulcro::testing
