/*
 * Checks that a composite passes one watch on to each of its sources and later removes it from
 * each by the token that source gave out. The fakes number their tokens from different starts, so
 * a mixed-up token shows. Ownership of the fakes goes to the composite, while raw pointers stay
 * behind to fire events and read the removals.
 */
#include "platform/linux/session/CompositeSessionEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace pulcro::testing {
namespace {

// A source that hands out its own tokens (from `first` on) and fires on demand.
class FakeSource final : public SessionEvents {
public:
    explicit FakeSource(WatchToken first) : next_(first) {}
    WatchToken watch(SessionEvent event, std::function<void()> handler) override {
        handlers_[next_] = {event, std::move(handler)};
        return next_++;
    }
    void unwatch(WatchToken token) override {
        // Recorded even for a token this source never gave out, so a stray call shows up in the
        // tests too.
        unwatched.push_back(token);
        handlers_.erase(token);
    }
    void fire(SessionEvent event) {
        // Iterates over a copy, so a handler may add or remove watches without invalidating the
        // loop; one removed meanwhile still runs this time.
        auto copy = handlers_;
        for (const auto& [token, h] : copy)
            if (h.first == event)
                h.second();
    }
    std::size_t watched() const { return handlers_.size(); }
    std::vector<WatchToken> unwatched;

private:
    std::map<WatchToken, std::pair<SessionEvent, std::function<void()>>> handlers_;
    WatchToken next_;
};

class CompositeSessionEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto a = std::make_unique<FakeSource>(100);
        auto b = std::make_unique<FakeSource>(7);
        // Taken before the moves below, which leave a and b null.
        first = a.get();
        second = b.get();
        composite = CompositeSessionEvents::of(std::move(a), std::move(b));
        ASSERT_NE(composite, nullptr);
    }
    FakeSource* first = nullptr;
    FakeSource* second = nullptr;
    std::unique_ptr<CompositeSessionEvents> composite;
};

TEST_F(CompositeSessionEventsTest, oneWatchReachesEverySource) {
    int slept = 0;
    int locked = 0;
    composite->watch(SessionEvent::screensBlanked, [&] { ++slept; });
    composite->watch(SessionEvent::sessionLocked, [&] { ++locked; });

    first->fire(SessionEvent::screensBlanked);
    second->fire(SessionEvent::screensBlanked);
    second->fire(SessionEvent::sessionLocked);
    // Events are not merged: the single watch runs once for each source that fires, 1 + 1 = 2.
    EXPECT_EQ(slept, 2);
    EXPECT_EQ(locked, 1);
}

TEST_F(CompositeSessionEventsTest, unwatchRemovesTheWatchFromEverySourceOnly) {
    int kept = 0;
    int dropped = 0;
    // This watch takes tokens 100 and 7 in the two sources, the next one 101 and 8.
    const WatchToken keep = composite->watch(SessionEvent::screensBlanked, [&] { ++kept; });
    const WatchToken drop = composite->watch(SessionEvent::screensBlanked, [&] { ++dropped; });
    EXPECT_NE(keep, drop);

    composite->unwatch(drop);
    // Each source got back its own token for that watch, not the composite's.
    EXPECT_EQ(first->unwatched, std::vector<WatchToken>{101});
    EXPECT_EQ(second->unwatched, std::vector<WatchToken>{8});
    EXPECT_EQ(first->watched(), 1u);
    EXPECT_EQ(second->watched(), 1u);

    first->fire(SessionEvent::screensBlanked);
    second->fire(SessionEvent::screensBlanked);
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(dropped, 0);

    // Unknown and already removed tokens are ignored.
    composite->unwatch(drop);
    composite->unwatch(12345);
    // Still one entry each: the repeated and the unknown token never reached the sources, which
    // would have recorded them.
    EXPECT_EQ(first->unwatched.size(), 1u);
    EXPECT_EQ(second->unwatched.size(), 1u);
}

TEST(CompositeSessionEventsCreate, dropsMissingSourcesAndDeclinesWhenNoneIsLeft) {
    EXPECT_EQ(
        CompositeSessionEvents::of(std::unique_ptr<FakeSource>(), std::unique_ptr<FakeSource>()),
        nullptr);

    auto only = std::make_unique<FakeSource>(1);
    FakeSource* source = only.get();
    auto composite = CompositeSessionEvents::of(std::unique_ptr<FakeSource>(), std::move(only));
    ASSERT_NE(composite, nullptr);
    int slept = 0;
    // The inner watch runs first and gets the source's token 1, which the outer call must hand
    // back.
    composite->unwatch(composite->watch(SessionEvent::screensBlanked, [&] { ++slept; }));
    source->fire(SessionEvent::screensBlanked);
    EXPECT_EQ(slept, 0);
    EXPECT_EQ(source->unwatched, std::vector<WatchToken>{1});
}

} // namespace
} // namespace pulcro::testing
