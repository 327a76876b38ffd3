#include "engine/InhibitorHold.h"
#include "platform/testing/SimulatedPlatform.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pulcro::testing {
namespace {

using Calls = std::vector<std::string>;
using Held = std::multiset<Inhibition>;

// What the hold asks of logind, whichever of the two it refuses: the other is still held, and
// only what was held is given back.
TEST(InhibitorHold, holdsWhatTheSystemGrantsAndGivesBackExactlyThat) {
    struct Row {
        const char* name;
        std::set<Inhibition> refused;
        Held held;
        bool holdsPowerKeys;
        Calls released;
    };
    const Row rows[] = {
        {"both granted",
         {},
         {Inhibition::delaySleepAndShutdown, Inhibition::blockPowerKeys},
         true,
         {"inhibit.release sleep", "inhibit.release powerKeys"}},
        {"sleep refused",
         {Inhibition::delaySleepAndShutdown},
         {Inhibition::blockPowerKeys},
         true,
         {"inhibit.release powerKeys"}},
        {"power keys refused",
         {Inhibition::blockPowerKeys},
         {Inhibition::delaySleepAndShutdown},
         false,
         {"inhibit.release sleep"}},
        {"both refused",
         {Inhibition::delaySleepAndShutdown, Inhibition::blockPowerKeys},
         {},
         false,
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SimulatedPlatform platform;
        platform.refusedInhibitions = row.refused;
        InhibitorHold hold(platform.inhibitors());
        EXPECT_FALSE(hold.holdsPowerKeys());
        hold.take();
        EXPECT_EQ(platform.heldInhibitions(), row.held);
        EXPECT_EQ(hold.holdsPowerKeys(), row.holdsPowerKeys);
        EXPECT_EQ(hold.holdsSleep(), !row.refused.count(Inhibition::delaySleepAndShutdown));
        platform.clearCalls();
        hold.release();
        EXPECT_EQ(platform.calls(), row.released);
        EXPECT_TRUE(platform.heldInhibitions().empty());
        EXPECT_FALSE(hold.holdsPowerKeys());
        EXPECT_FALSE(hold.holdsSleep());
        // Released twice, nothing more is given back.
        platform.clearCalls();
        hold.release();
        EXPECT_TRUE(platform.calls().empty());
    }
}

// A second take (a lock started again before the first was given back) leaves one pair held,
// not two: the earlier tokens go back before the new ones are asked for.
TEST(InhibitorHold, takingAgainGivesBackTheEarlierHoldFirst) {
    SimulatedPlatform platform;
    InhibitorHold hold(platform.inhibitors());
    hold.take();
    platform.clearCalls();
    hold.take();
    EXPECT_EQ(platform.calls(), (Calls{"inhibit.release sleep", "inhibit.release powerKeys",
                                       "inhibit.take sleep", "inhibit.take powerKeys"}));
    EXPECT_EQ(platform.heldInhibitions(),
              (Held{Inhibition::delaySleepAndShutdown, Inhibition::blockPowerKeys}));
}

// Whatever ends the hold's owner, the system is not left holding off sleep or the power keys.
TEST(InhibitorHold, goingAwayGivesBackWhatIsHeld) {
    SimulatedPlatform platform;
    std::optional<InhibitorHold> hold(std::in_place, platform.inhibitors());
    hold->take();
    ASSERT_EQ(platform.heldInhibitions().size(), 2u);
    hold.reset();
    EXPECT_TRUE(platform.heldInhibitions().empty());
}

} // namespace
} // namespace pulcro::testing
