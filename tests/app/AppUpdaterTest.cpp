#include "app/AppUpdater.h"
#include "platform/testing/SimulatedPlatform.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace pulcro {
namespace {

// A started framework controller driven by the test: it reports the flag when told to, from
// whichever thread the test picks.
struct StandInController final : UpdateController {
    struct Shared {
        std::mutex mutex;
        std::function<void(bool)> onValue;
        bool current = false;
        bool observing = false;
        int checks = 0;
    };
    std::shared_ptr<Shared> shared;

    explicit StandInController(std::shared_ptr<Shared> s) : shared(std::move(s)) {}

    std::shared_ptr<void> observeCanCheckForUpdates(std::function<void(bool)> onValue) override {
        bool initial;
        {
            std::lock_guard lock(shared->mutex);
            shared->onValue = std::move(onValue);
            shared->observing = true;
            initial = shared->current;
        }
        shared->onValue(initial);
        auto s = shared;
        return std::shared_ptr<void>(nullptr, [s](void*) {
            std::lock_guard lock(s->mutex);
            s->observing = false;
            s->onValue = nullptr;
        });
    }
    void checkForUpdates() override { ++shared->checks; }
};

class AppUpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform.updateControllerFactory = [this] {
            return std::make_unique<StandInController>(shared);
        };
    }
    std::unique_ptr<AppUpdater> make() {
        return std::make_unique<AppUpdater>(platform.updateFramework());
    }
    // The framework reports a value, from the calling thread.
    void report(bool value) {
        std::function<void(bool)> f;
        {
            std::lock_guard lock(shared->mutex);
            shared->current = value;
            f = shared->onValue;
        }
        if (f)
            f(value);
    }
    bool started() const {
        for (const auto& c : platform.calls())
            if (c == "update.start")
                return true;
        return false;
    }

    SimulatedPlatform platform;
    std::shared_ptr<StandInController::Shared> shared =
        std::make_shared<StandInController::Shared>();
};

// The framework is started once, at creation; where it gives a controller, checks go through
// it and its flag shows, and where it gives none nothing can be checked.
TEST_F(AppUpdaterTest, startsTheFrameworkAtCreationAndChecksOnlyThroughItsController) {
    struct Case {
        const char* name;
        bool hasController;
    };
    for (const Case& c : {Case{"a controller", true}, Case{"no controller", false}}) {
        SCOPED_TRACE(c.name);
        if (!c.hasController)
            platform.updateControllerFactory = nullptr;
        platform.clearCalls();
        shared->current = true;
        auto updater = make();
        QCoreApplication::processEvents();
        EXPECT_TRUE(started());
        EXPECT_EQ(updater->hasController(), c.hasController);
        EXPECT_EQ(updater->hasSubscription(), c.hasController);
        EXPECT_EQ(updater->canCheckForUpdates(), c.hasController);
        const int checksBefore = shared->checks;
        updater->checkForUpdates();
        EXPECT_EQ(shared->checks - checksBefore, c.hasController ? 1 : 0);
    }
}

TEST_F(AppUpdaterTest, frameworkWithoutControllerLeavesUpdatesUnavailable) {
    platform.updateControllerFactory = nullptr;
    auto updater = make();
    QCoreApplication::processEvents();
    EXPECT_TRUE(started());
    EXPECT_FALSE(updater->hasController());
    EXPECT_FALSE(updater->canCheckForUpdates());
    updater->checkForUpdates(); // no controller: nothing to call, nothing to crash
}

TEST_F(AppUpdaterTest, initialValueArrivesThroughTheMainLoop) {
    shared->current = true;
    auto updater = make();
    QSignalSpy spy(updater.get(), &AppUpdater::canCheckForUpdatesChanged);
    // Delivered asynchronously even though the framework answered at once.
    EXPECT_FALSE(updater->canCheckForUpdates());
    QCoreApplication::processEvents();
    EXPECT_TRUE(updater->canCheckForUpdates());
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(AppUpdaterTest, valuesFromAnotherThreadAreAssignedOnTheMainThread) {
    auto updater = make();
    QCoreApplication::processEvents();
    std::vector<QThread*> notifiedOn;
    QObject::connect(
        updater.get(), &AppUpdater::canCheckForUpdatesChanged, updater.get(),
        [&] { notifiedOn.push_back(QThread::currentThread()); }, Qt::DirectConnection);

    std::thread worker([this] {
        report(true);
        report(false);
        report(true);
    });
    worker.join();
    EXPECT_FALSE(updater->canCheckForUpdates()); // nothing assigned off the main thread
    QCoreApplication::processEvents();
    EXPECT_TRUE(updater->canCheckForUpdates());
    ASSERT_EQ(notifiedOn.size(), 3u);
    for (QThread* t : notifiedOn)
        EXPECT_EQ(t, QCoreApplication::instance()->thread());
}

TEST_F(AppUpdaterTest, repeatedValuesAreSilent) {
    auto updater = make();
    QCoreApplication::processEvents(); // initial false: equal to the start value, silent
    QSignalSpy spy(updater.get(), &AppUpdater::canCheckForUpdatesChanged);
    for (bool v : {false, true, true, true, false, false, true})
        report(v);
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 3);
    EXPECT_TRUE(updater->canCheckForUpdates());
}

TEST_F(AppUpdaterTest, releasingTheUpdaterEndsTheObservationAndDropsPendingValues) {
    auto updater = make();
    EXPECT_TRUE(shared->observing);
    report(true); // queued, not yet delivered
    updater.reset();
    EXPECT_FALSE(shared->observing);
    QCoreApplication::processEvents(); // the queued value finds no updater: nothing happens
    report(false);                     // after release the framework has no one to call
}

} // namespace
} // namespace pulcro
