/*
 * Reads and writes the keyboard and light state around a lock, and puts drifted light levels back
 * while it lasts. beginLock publishes the saved levels as one immutable snapshot, tick queues
 * background work that compares the hardware with it, and endLock withdraws it and waits for work
 * under way. The work shares ownership of the state, so if it starts after the guard is gone it
 * still finds the state, sees no snapshot and touches no level.
 */
#include "HardwareStateGuard.h"

#include <cmath>

namespace pulcro {

HardwareStateGuard::HardwareStateGuard(Platform& platform)
    : platform_(platform), state_(std::make_shared<SharedState>()) {}

HardwareStateGuard::~HardwareStateGuard() {
    endLock();
}

bool HardwareStateGuard::readFnState() {
    return platform_.fnKeyMode().readFunctionKeysFirst();
}

void HardwareStateGuard::writeFnState(bool functionKeysFirst) {
    platform_.fnKeyMode().writeFunctionKeysFirst(functionKeysFirst);
}

std::optional<bool> HardwareStateGuard::readCapsLock() {
    return platform_.capsLock().read();
}

void HardwareStateGuard::writeCapsLock(bool on) {
    // A state that cannot be read does not count as equal, so the write still goes out.
    const auto current = readCapsLock();
    if (current && *current == on)
        return;
    platform_.capsLock().set(on);
}

double HardwareStateGuard::readBrightness() {
    return platform_.displayBrightness().read().value_or(fallbackLevel);
}

double HardwareStateGuard::readBacklight() {
    return platform_.keyboardBacklight().read().value_or(fallbackLevel);
}

void HardwareStateGuard::writeBacklight(double level) {
    platform_.keyboardBacklight().write(level);
}

void HardwareStateGuard::beginLock(double savedBrightness, double savedBacklight) {
    state_->current.store(
        std::make_shared<const Snapshot>(Snapshot{savedBrightness, savedBacklight, ++generation_}));
}

void HardwareStateGuard::endLock() {
    state_->current.store(nullptr);
    // Work that saw the lock before the store above announced itself in `working` first; work
    // that announces itself later sees no lock. So once this wait ends nothing writes.
    for (int n = state_->working.load(); n != 0; n = state_->working.load())
        state_->working.wait(n);
}

void HardwareStateGuard::tick() {
    if (!state_->current.load())
        return;
    auto state = state_;
    LightLevel* brightness = &platform_.displayBrightness();
    LightLevel* backlight = &platform_.keyboardBacklight();
    platform_.timers().runInBackground(
        [state, brightness, backlight] { restore(*state, *brightness, *backlight); });
}

void HardwareStateGuard::restore(SharedState& state, LightLevel& brightness,
                                 LightLevel& backlight) {
    // Counted before the snapshot is loaded: the other way round, endLock could find 0 and return
    // just before a write.
    state.working.fetch_add(1);
    const auto done = [&] {
        // Each return below must be preceded by this call, or endLock would wait forever.
        state.working.fetch_sub(1);
        state.working.notify_all();
    };
    const std::shared_ptr<const Snapshot> saved = state.current.load();
    if (!saved) {
        done();
        return;
    }
    // A write is made only while the lock that saved these levels is still the current one.
    const auto stillCurrent = [&] {
        const auto now = state.current.load();
        return now && now->generation == saved->generation;
    };
    // An unreadable level compares as fallbackLevel; if readBrightness could not read it when it
    // was saved either, the difference is 0 and nothing is written.
    const double b = brightness.read().value_or(fallbackLevel);
    if (std::fabs(b - saved->brightness) > restoreTolerance && stillCurrent())
        brightness.write(saved->brightness);
    const double k = backlight.read().value_or(fallbackLevel);
    if (std::fabs(k - saved->backlight) > restoreTolerance && stillCurrent())
        backlight.write(saved->backlight);
    done();
}

} // namespace pulcro
