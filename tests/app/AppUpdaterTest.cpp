#include "app/AppUpdater.h"
#include "StandInUpdates.h"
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

using testing::StandInUpdates;

class AppUpdaterTest : public ::testing::Test {
protected:
    void SetUp() override { platform.updateControllerFactory = updates.factory(); }
    std::unique_ptr<AppUpdater> make() {
        return std::make_unique<AppUpdater>(platform.updateFramework());
    }
    bool started() const {
        for (const auto& c : platform.calls())
            if (c == "update.start")
                return true;
        return false;
    }

    SimulatedPlatform platform;
    StandInUpdates updates;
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
        updates.setCurrent(true);
        auto updater = make();
        QCoreApplication::processEvents();
        EXPECT_TRUE(started());
        EXPECT_EQ(updater->hasController(), c.hasController);
        EXPECT_EQ(updater->hasSubscription(), c.hasController);
        EXPECT_EQ(updater->canCheckForUpdates(), c.hasController);
        const int checksBefore = updates.checks();
        updater->checkForUpdates();
        EXPECT_EQ(updates.checks() - checksBefore, c.hasController ? 1 : 0);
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
    updates.setCurrent(true);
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
        updates.report(true);
        updates.report(false);
        updates.report(true);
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
        updates.report(v);
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 3);
    EXPECT_TRUE(updater->canCheckForUpdates());
}

TEST_F(AppUpdaterTest, releasingTheUpdaterEndsTheObservationAndDropsPendingValues) {
    auto updater = make();
    EXPECT_TRUE(updates.observing());
    updates.report(true); // queued, not yet delivered
    updater.reset();
    EXPECT_FALSE(updates.observing());
    QCoreApplication::processEvents(); // the queued value finds no updater: nothing happens
    updates.report(false);             // after release the framework has no one to call
}

} // namespace
} // namespace pulcro
