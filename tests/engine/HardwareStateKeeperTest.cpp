#include "EngineFixture.h"

#include <atomic>
#include <thread>

namespace pulcro::testing {
namespace {

using Calls = std::vector<std::string>;
using HardwareStateKeeper = EngineFixture;

TEST_F(HardwareStateKeeper, capsLockIsPutBackAtUnlockOnlyWhenItChanged) {
    struct Row {
        const char* name;
        std::optional<bool> atLock;
        std::optional<bool> duringLock;
        Calls atUnlock;
        std::optional<bool> after;
    };
    const Row rows[] = {
        {"on, toggled off", true, false, {"caps.read", "caps.set 1"}, true},
        {"off, toggled on", false, true, {"caps.read", "caps.set 0"}, false},
        {"on, unchanged", true, true, {"caps.read"}, true},
        {"off, unchanged", false, false, {"caps.read"}, false},
        // Unreadable at lock: nothing saved, nothing restored.
        {"unreadable", std::nullopt, std::nullopt, {}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SimulatedPlatform p;
        p.capsState = row.atLock;
        KeyboardBlocker e(p, *settings);
        e.lock();
        EXPECT_EQ(EngineProbe(e).savedCapsLock(), row.atLock);
        p.capsState = row.duringLock;
        p.clearCalls();
        e.unlock();
        Calls caps;
        for (const auto& c : p.calls())
            if (c.rfind("caps.", 0) == 0)
                caps.push_back(c);
        EXPECT_EQ(caps, row.atUnlock);
        EXPECT_EQ(p.capsState, row.after);
        EXPECT_EQ(EngineProbe(e).savedCapsLock(), std::nullopt);
    }
}

TEST_F(HardwareStateKeeper, capsLockIsNotTouchedWhileLocked) {
    platform.capsState = true;
    makeLocked();
    platform.capsState = false;
    for (int i = 0; i < 3; ++i) {
        platform.fireRepeatingTimers();
        platform.runBackgroundWork();
    }
    EXPECT_TRUE(callsMatching({"caps.", "fn."}).empty());
}

TEST_F(HardwareStateKeeper, oneTickPutsBackLevelsThatMovedBeyondTheTolerance) {
    struct Row {
        const char* name;
        std::optional<double> brightnessAtLock, backlightAtLock;
        std::optional<double> brightnessNow, backlightNow;
        Calls writes; // made by the one tick
    };
    const Row rows[] = {
        {"brightness 0.70 -> 0.60 restored", 0.70, 0.45, 0.60, 0.45, {"brightness.write 0.70"}},
        {"brightness 0.70 -> 0.71 left alone", 0.70, 0.45, 0.71, 0.45, {}},
        {"brightness 0.70 -> 0.73 restored", 0.70, 0.45, 0.73, 0.45, {"brightness.write 0.70"}},
        {"backlight 45 % -> 20 % restored", 0.70, 0.45, 0.70, 0.20, {"backlight.write 0.45"}},
        {"both moved", 0.70, 0.45, 0.10, 0.90, {"brightness.write 0.70", "backlight.write 0.45"}},
        // Unreadable at lock: saved as 0.5, and a readable level is pulled towards it.
        {"unreadable at lock", std::nullopt, std::nullopt, 0.80, 0.51, {"brightness.write 0.50"}},
        // Unreadable throughout: the reading is 0.5 too, nothing is written.
        {"unreadable throughout", std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}},
        // Readable at lock, unreadable later: 0.5 against the saved level.
        {"lost during the lock", 0.90, 0.45, std::nullopt, 0.45, {"brightness.write 0.90"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SimulatedPlatform p;
        p.brightness = row.brightnessAtLock;
        p.backlight = row.backlightAtLock;
        KeyboardBlocker e(p, *settings);
        e.lock();
        EXPECT_DOUBLE_EQ(EngineProbe(e).savedBrightness(), row.brightnessAtLock.value_or(0.5));
        EXPECT_DOUBLE_EQ(EngineProbe(e).savedBacklight(), row.backlightAtLock.value_or(0.5));
        p.brightness = row.brightnessNow;
        p.backlight = row.backlightNow;
        p.clearCalls();
        p.fireRepeatingTimers();
        // Only a level that moved wakes the background worker.
        EXPECT_EQ(p.pendingBackgroundWork(), row.writes.empty() ? 0u : 1u);
        p.runBackgroundWork();
        Calls writes;
        for (const auto& c : p.calls())
            if (c.find(".write") != std::string::npos)
                writes.push_back(c);
        EXPECT_EQ(writes, row.writes);
    }
}

TEST_F(HardwareStateKeeper, ticksReadOnTheMainLoopAndWriteOnlyOffIt) {
    platform.brightness = 0.7;
    platform.backlight = 0.45;
    makeLocked();
    // Levels where the lock left them: a tick reads both and queues nothing.
    platform.fireRepeatingTimers();
    EXPECT_EQ(platform.calls(), (Calls{"brightness.read", "backlight.read"}));
    EXPECT_EQ(platform.pendingBackgroundWork(), 0u);

    // A moved level: the write waits for the background worker, which reads afresh.
    platform.brightness = 0.2;
    platform.clearCalls();
    platform.fireRepeatingTimers();
    EXPECT_TRUE(callsMatching({"brightness.write", "backlight.write"}).empty());
    EXPECT_EQ(platform.pendingBackgroundWork(), 1u);
    // Ticks while that work waits to start queue no second one.
    platform.fireRepeatingTimers();
    platform.fireRepeatingTimers();
    EXPECT_EQ(platform.pendingBackgroundWork(), 1u);
    platform.clearCalls();
    platform.runBackgroundWork();
    EXPECT_EQ(platform.calls(),
              (Calls{"brightness.read", "brightness.write 0.70", "backlight.read"}));
    // Once it has started, the next moved level queues work again.
    platform.brightness = 0.9;
    platform.fireRepeatingTimers();
    EXPECT_EQ(platform.pendingBackgroundWork(), 1u);
}

// A level whose changes the system reports is kept by the reports; only a level without them
// is polled, and a machine with no light polls nothing.
TEST_F(HardwareStateKeeper, onlyLevelsThatReportNoChangesArePolled) {
    struct Row {
        const char* name;
        bool brightnessExists, brightnessReports, backlightExists, backlightReports;
        bool timer;
        int watches;
    };
    const Row rows[] = {
        {"both without reports", true, false, true, false, true, 0},
        {"no lights at all", false, false, false, false, false, 0},
        {"both report", true, true, true, true, false, 2},
        {"display reports, keyboard does not", true, true, true, false, true, 1},
        {"display reports, no keyboard light", true, true, false, false, false, 1},
        {"no display, keyboard without reports", false, false, true, false, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SimulatedPlatform p;
        p.brightnessExists = row.brightnessExists;
        p.brightnessReportsChanges = row.brightnessReports;
        p.backlightExists = row.backlightExists;
        p.backlightReportsChanges = row.backlightReports;
        KeyboardBlocker e(p, *settings);
        e.lock();
        ASSERT_TRUE(e.isLocked());
        EXPECT_EQ(EngineProbe(e).hasHardwareRestoreTimer(), row.timer);
        EXPECT_EQ(p.liveRepeatingTimers(), row.timer ? 1 : 0);
        EXPECT_EQ(p.liveLevelWatches(), row.watches);
        e.unlock();
        EXPECT_EQ(p.liveRepeatingTimers(), 0);
        EXPECT_EQ(p.liveLevelWatches(), 0);
    }
}

TEST_F(HardwareStateKeeper, aReportedChangeIsPutBackWithoutATick) {
    platform.brightnessReportsChanges = true;
    platform.backlightReportsChanges = true;
    platform.brightness = 0.7;
    platform.backlight = 0.45;
    auto& e = makeLocked();
    ASSERT_EQ(platform.liveRepeatingTimers(), 0);
    // A report of a level that stayed: read, nothing queued.
    platform.reportLevelChanges();
    EXPECT_EQ(platform.pendingBackgroundWork(), 0u);
    platform.backlight = 0.1;
    platform.reportLevelChanges();
    ASSERT_EQ(platform.pendingBackgroundWork(), 1u);
    platform.clearCalls();
    platform.runBackgroundWork();
    EXPECT_EQ(callsMatching({"brightness.write", "backlight.write"}),
              (Calls{"backlight.write 0.45"}));
    // After the lock a change stays.
    e.unlock();
    platform.backlight = 0.1;
    platform.clearCalls();
    platform.reportLevelChanges();
    platform.runBackgroundWork();
    EXPECT_TRUE(platform.calls().empty());
}

TEST_F(HardwareStateKeeper, afterUnlockNothingRestoresEvenWorkAlreadyQueued) {
    platform.brightness = 0.7;
    platform.backlight = 0.45;
    auto& e = makeLocked();
    platform.brightness = 0.2;
    platform.fireRepeatingTimers(); // queued while locked
    ASSERT_EQ(platform.pendingBackgroundWork(), 1u);
    e.unlock();
    EXPECT_EQ(platform.liveRepeatingTimers(), 0);
    platform.clearCalls();
    platform.runBackgroundWork();
    platform.fireRepeatingTimers();
    platform.runBackgroundWork();
    EXPECT_TRUE(platform.calls().empty());
    EXPECT_EQ(platform.brightness, 0.2);
}

TEST_F(HardwareStateKeeper, workQueuedByOneLockActsWithTheLevelsOfTheCurrentLock) {
    platform.brightness = 0.7;
    auto& e = makeLocked();
    platform.brightness = 0.6;
    platform.fireRepeatingTimers(); // queued during the first lock
    ASSERT_EQ(platform.pendingBackgroundWork(), 1u);
    e.unlock();
    platform.brightness = 0.3;
    e.lock(); // saves 0.30
    platform.brightness = 0.9;
    platform.clearCalls();
    platform.runBackgroundWork();
    EXPECT_EQ(callsMatching({"brightness.write"}), (Calls{"brightness.write 0.30"}));
}

TEST_F(HardwareStateKeeper, failedTapLeavesNoTimerAndWritesNoLevels) {
    platform.tapAvailable = false;
    platform.brightness = 0.7;
    auto& e = make();
    e.lock();
    platform.brightness = 0.1;
    platform.clearCalls();
    platform.fireRepeatingTimers();
    platform.runBackgroundWork();
    EXPECT_TRUE(platform.calls().empty());
    EXPECT_FALSE(EngineProbe(e).hasHardwareRestoreTimer());
}

// The process is ending without its main loop (the display connection broke): what needs no
// display is put back at once, on the calling thread, and nothing else is touched.
TEST_F(HardwareStateKeeper, beforeAnExitWithoutTheMainLoopTheFnModeAndMovedLevelsArePutBackAtOnce) {
    platform.fnState = false;
    platform.capsState = false;
    platform.brightness = 0.7;
    platform.backlight = 0.45;
    auto& e = makeLocked();
    platform.brightness = 0.2;
    platform.capsState = true;
    platform.fireRepeatingTimers(); // restore work queued before the exit
    platform.clearCalls();
    e.restoreBeforeExit();
    EXPECT_EQ(callsMatching({"fn.", "brightness.write", "backlight.write", "caps.set", "tap."}),
              (Calls{"brightness.writeAndWait 0.70", "fn.write 0"}));
    EXPECT_EQ(platform.fnState, false);
    EXPECT_TRUE(e.isLocked()); // nothing observed changes while the process ends
    platform.clearCalls();
    platform.runBackgroundWork();
    EXPECT_TRUE(callsMatching({"brightness.write", "backlight.write"}).empty());
}

TEST_F(HardwareStateKeeper, beforeAnExitNothingIsWrittenThatTheLockDidNotChange) {
    platform.fnState = true; // the user's own choice: the lock wrote nothing
    platform.brightness = 0.7;
    platform.backlight = 0.45;
    auto& e = makeLocked();
    e.restoreBeforeExit();
    EXPECT_TRUE(callsMatching({"fn.write", "brightness.write", "backlight.write"}).empty());
    e.unlock();
    platform.fnState = false;
    platform.brightness = 0.1;
    platform.clearCalls();
    e.restoreBeforeExit(); // unlocked: nothing to put back
    EXPECT_TRUE(platform.calls().empty());
}

TEST_F(HardwareStateKeeper, savedLevelsStayAfterUnlockUntilTheNextLock) {
    platform.brightness = 0.7;
    platform.backlight = 0.45;
    auto& e = makeLocked();
    e.unlock();
    EXPECT_DOUBLE_EQ(EngineProbe(e).savedBrightness(), 0.7);
    EXPECT_DOUBLE_EQ(EngineProbe(e).savedBacklight(), 0.45);
    platform.brightness = 0.2;
    e.lock();
    EXPECT_DOUBLE_EQ(EngineProbe(e).savedBrightness(), 0.2);
}

// A light level for the thread test: reads what the main thread set, and checks each write
// against the level the open lock saved.
class CheckedLevel final : public LightLevel {
public:
    std::atomic<double> level{0.5};
    std::atomic<double> expected{-1.0}; // the saved level of the open lock; -1 when none is open
    std::atomic<int> writes{0};
    std::atomic<int> badWrites{0};
    // When set, a write waits inside the service until the test releases it.
    std::atomic<bool> holdWrites{false};
    std::atomic<bool> inWrite{false};
    std::atomic<bool> released{false};

    std::optional<double> read() override { return level.load(); }
    void write(double value) override {
        if (holdWrites.load()) {
            inWrite = true;
            inWrite.notify_all();
            released.wait(false);
        }
        writes.fetch_add(1);
        if (value != expected.load())
            badWrites.fetch_add(1);
        level.store(value);
    }
};

// The simulated platform with the two light levels replaced.
struct CheckedLevelsPlatform {
    CheckedLevelsPlatform() {
        sim.brightnessOverride = &brightness;
        sim.backlightOverride = &backlight;
    }
    CheckedLevel brightness, backlight;
    SimulatedPlatform sim;
};

// The restore work on another thread while the main thread locks, ticks and unlocks. No timing:
// the worker drains whatever the ticks queued until told to stop. Every write must carry the
// level saved by the lock that is open, and none may come once an unlock has returned.
TEST_F(HardwareStateKeeper, restoreWorkIsSafeAgainstConcurrentLocksAndUnlocks) {
    CheckedLevelsPlatform p;
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        while (!stop.load()) {
            p.sim.runBackgroundWork();
            std::this_thread::yield();
        }
    });
    {
        KeyboardBlocker e(p.sim, *settings);
        const double saved[] = {0.9, 0.1};
        for (int round = 0; round < 300; ++round) {
            const double level = saved[round % 2];
            p.brightness.level = level;
            p.backlight.level = 1.0 - level;
            p.brightness.expected = level;
            p.backlight.expected = 1.0 - level;
            e.lock();
            ASSERT_TRUE(e.isLocked());
            // Levels moved by the keys being wiped; each tick queues one restore. The first is
            // waited for, so every round has the worker busy; the others race the unlock.
            p.brightness.level = 0.5;
            p.backlight.level = 0.5;
            const int before = p.brightness.writes.load();
            p.sim.fireRepeatingTimers();
            while (p.brightness.writes.load() == before)
                std::this_thread::yield();
            for (int t = 0; t < 3; ++t) {
                p.brightness.level = 0.5;
                p.backlight.level = 0.5;
                p.sim.fireRepeatingTimers();
            }
            e.unlock();
            p.brightness.expected = -1.0;
            p.backlight.expected = -1.0;
            // Queued work that runs from now on sees no lock.
            p.sim.fireRepeatingTimers();
        }
    }
    stop.store(true);
    worker.join();
    p.sim.runBackgroundWork();
    EXPECT_EQ(p.brightness.badWrites.load(), 0);
    EXPECT_EQ(p.backlight.badWrites.load(), 0);
    EXPECT_GE(p.brightness.writes.load(), 300);
}

// An unlock that meets a restore write in progress returns only after that write: nothing
// writes once unlock has returned.
TEST_F(HardwareStateKeeper, unlockWaitsForARestoreWriteInProgress) {
    CheckedLevelsPlatform p;
    KeyboardBlocker e(p.sim, *settings);
    p.brightness.level = 0.7;
    p.brightness.expected = 0.7;
    e.lock();
    p.brightness.level = 0.2;
    p.brightness.holdWrites = true;
    p.sim.fireRepeatingTimers();
    std::thread worker([&] { p.sim.runBackgroundWork(); });
    p.brightness.inWrite.wait(false);

    std::atomic<bool> unlocked{false};
    std::thread unlocker([&] {
        e.unlock();
        unlocked = true;
        unlocked.notify_all();
        p.brightness.expected = -1.0;
    });
    // Give a faulty unlock ample time to return while the write is still held.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (!unlocked.load() && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    EXPECT_FALSE(unlocked.load());
    p.brightness.released = true;
    p.brightness.released.notify_all();
    unlocker.join();
    worker.join();
    EXPECT_TRUE(unlocked.load());
    EXPECT_EQ(p.brightness.writes.load(), 1);
    EXPECT_EQ(p.brightness.badWrites.load(), 0);
}

} // namespace
} // namespace pulcro::testing
