#pragma once

#include "platform/CapsLock.h"
#include "platform/FnKeyMode.h"
#include "platform/LightLevel.h"
#include "platform/Timers.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pulcro {

// Keeps what a wiped keyboard would change below the event tap: the fn-key preference, caps
// lock, display brightness and keyboard backlight. Each tick reads the two levels on the main
// thread; when one has moved, the restore work runs on the platform's background worker and
// reads only an atomic snapshot of the current lock's saved levels, never the engine.
class HardwareStateKeeper {
public:
    static constexpr double restoreInterval = 0.04;
    static constexpr double restoreTolerance = 0.02;
    static constexpr double fallbackLevel = 0.5;

    // The hardware it keeps, and the timers that run its restore work in the background.
    struct Services {
        FnKeyMode& fnKeyMode;
        CapsLock& capsLock;
        LightLevel& displayBrightness;
        LightLevel& keyboardBacklight;
        Timers& timers;
    };

    explicit HardwareStateKeeper(Services services);
    // Waits for restore work in progress, so none touches the platform after the keeper is gone.
    ~HardwareStateKeeper();
    HardwareStateKeeper(const HardwareStateKeeper&) = delete;
    HardwareStateKeeper& operator=(const HardwareStateKeeper&) = delete;

    FnKeyModeState readFnState();
    void writeFunctionKeysFirst();
    // Puts back the mode a read found.
    void restoreFnState(const FnKeyModeState& saved);
    std::optional<bool> readCapsLock();
    // No write when the state already equals on.
    void writeCapsLock(bool on);
    double readBrightness();
    double readBacklight();
    void writeBacklight(double level);

    // Publishes the levels saved by a new lock; the restore work acts on these only.
    void beginLock(double savedBrightness, double savedBacklight);
    // No restore work acts after this returns, even work already queued: work in progress is
    // waited for (one read and at most one write per level).
    void endLock();

    // Asks each level the machine has to report its changes with onChange (main thread) until
    // stopWatchingLevels; true when one of them gives no reports and must be polled by ticks.
    bool watchLevels(const std::function<void()>& onChange);
    void stopWatchingLevels();

    // The main-thread half of a tick: while a lock is published, read both levels and queue the
    // restore work when one has moved beyond the tolerance (once: work already queued and not
    // yet started is not queued again).
    void tick();

    // For a process about to end without its main loop: ends the restore work as endLock does,
    // then puts both levels back at once on this thread when they have moved, waiting until
    // each request has left the process.
    void restoreLevelsBeforeExit(double savedBrightness, double savedBacklight);

    // What the main thread shares with the restore work: the current lock's generation (0
    // while unlocked) and the levels it saved, published as a sequence so that a reader that
    // sees the same non-zero generation before and after reading the levels has that lock's.
    struct SharedState {
        std::atomic<std::uint64_t> generation{0};
        std::atomic<double> brightness{fallbackLevel};
        std::atomic<double> backlight{fallbackLevel};
        std::atomic<int> working{0};     // restore work in progress
        std::atomic<bool> queued{false}; // restore work queued and not yet started
    };
    // The restore work itself (public so a test can run it on threads of its own).
    static void restore(SharedState& state, LightLevel& brightness, LightLevel& backlight);

private:
    Services services_;
    std::shared_ptr<SharedState> state_;
    std::uint64_t generation_ = 0;
    std::vector<std::unique_ptr<LevelWatch>> watches_;
};

} // namespace pulcro
