/*
 * Drives the introduction's view model against a simulated platform and clock to pin down when it
 * reads whether input access is granted. One read comes at creation, then a poll repeats it once
 * per simulated second until the introduction ends. The tests either change the platform's answer
 * and watch the view model, or count the "access noprompt" calls that the platform records.
 */
#include "OnboardingFixture.h"

#include <QSignalSpy>

namespace pulcro::testing {
namespace {

TEST_F(OnboardingFixture, theInputAccessIsReadWhenTheIntroductionIsCreated) {
    for (bool accessGranted : {false, true}) {
        OnboardingRig rig;
        EXPECT_EQ(rig.start(accessGranted).permissionGranted(), accessGranted);
    }
}

TEST_F(OnboardingFixture, thePollFollowsTheInputAccessBothWaysWithinASecond) {
    auto& m = startAt(2, false);
    EXPECT_EQ(m.forwardLabel(), "Continuar sin permiso");

    platform.accessGranted = true; // granted in the desktop's settings
    // 0.4 s falls short of the one-second period, so the old answer still stands; the next 0.6 s
    // completes it and the check runs.
    elapse(0.4);
    EXPECT_FALSE(m.permissionGranted());
    elapse(0.6);
    EXPECT_TRUE(m.permissionGranted());
    EXPECT_EQ(m.forwardLabel(), "Continuar");

    platform.accessGranted = false; // revoked
    elapse(1.0);
    EXPECT_FALSE(m.permissionGranted());
    EXPECT_EQ(m.forwardLabel(), "Continuar sin permiso");
}

TEST_F(OnboardingFixture, thePollChecksOnceASecondAndNeverWithoutWaiting) {
    start(false);
    // Drops the calls made while starting, so the counts below hold the poll's own checks.
    platform.clearCalls();
    // With the clock standing still, no amount of running the main loop makes a check.
    for (int i = 0; i < 5; ++i)
        platform.runDueSingleShots();
    EXPECT_EQ(callCount("access noprompt"), 0);
    // 100 steps of 0.1 s make 10 s, hence ten checks.
    for (int i = 0; i < 100; ++i)
        elapse(0.1);
    EXPECT_EQ(callCount("access noprompt"), 10);
}

TEST_F(OnboardingFixture, thePollEndsWithTheIntroduction) {
    struct Row {
        const char* name;
        void (*end)(OnboardingRig&);
    };
    const Row rows[] = {
        {"close", [](OnboardingRig& r) { r.vm->close(); }},
        {"finish",
         [](OnboardingRig& r) {
             // forward() ends the introduction only from the last step, so the loop walks there
             // first.
             while (r.vm->step() < 4)
                 r.vm->advance();
             r.vm->forward();
         }},
        {"view destroyed", [](OnboardingRig& r) { r.vm.reset(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OnboardingRig rig;
        rig.start(false);
        row.end(rig);
        rig.platform.clearCalls();
        // Three seconds: a poll still alive would leave about three checks.
        for (int i = 0; i < 30; ++i)
            rig.elapse(0.1);
        EXPECT_EQ(rig.callCount("access noprompt"), 0);
    }
}

TEST_F(OnboardingFixture, aRestartedIntroductionPollsOnceASecondNotTwice) {
    auto& m = start(false);
    m.close();
    m.restart();
    // A second restart with no close() between must replace the running poll; two polls would give
    // 10 checks in these 5 s, not 5.
    m.restart();
    platform.clearCalls();
    for (int i = 0; i < 50; ++i)
        elapse(0.1);
    EXPECT_EQ(callCount("access noprompt"), 5);
}

TEST_F(OnboardingFixture, thePollNeverTouchesTheEnginesOwnPermissionFlag) {
    start(false);
    QSignalSpy spy(engine.get(), &KeyboardBlocker::hasPermissionChanged);
    platform.accessGranted = true;
    elapse(1.0);
    // Shows that the poll did run, without which a silent spy would prove nothing.
    EXPECT_TRUE(vm->permissionGranted());
    EXPECT_EQ(spy.count(), 0);
}

} // namespace
} // namespace pulcro::testing
