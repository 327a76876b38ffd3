#include "HardwareStateKeeper.h"

#include <cmath>

namespace pulcro {

namespace {

// The level has left the saved one by more than the tolerance (a level that cannot be read
// counts as the fallback).
bool movedFrom(LightLevel& level, double saved) {
    return std::fabs(level.read().value_or(HardwareStateKeeper::fallbackLevel) - saved) >
           HardwareStateKeeper::restoreTolerance;
}

} // namespace

HardwareStateKeeper::HardwareStateKeeper(Services services)
    : services_(services), state_(std::make_shared<SharedState>()) {}

HardwareStateKeeper::~HardwareStateKeeper() {
    stopWatchingLevels();
    endLock();
}

FnKeyModeState HardwareStateKeeper::readFnState() {
    return services_.fnKeyMode.read();
}

void HardwareStateKeeper::writeFunctionKeysFirst() {
    services_.fnKeyMode.writeFunctionKeysFirst();
}

void HardwareStateKeeper::restoreFnState(const FnKeyModeState& saved) {
    services_.fnKeyMode.restore(saved);
}

std::optional<bool> HardwareStateKeeper::readCapsLock() {
    return services_.capsLock.read();
}

void HardwareStateKeeper::writeCapsLock(bool on) {
    const auto current = readCapsLock();
    if (current && *current == on)
        return;
    services_.capsLock.set(on);
}

double HardwareStateKeeper::readBrightness() {
    return services_.displayBrightness.read().value_or(fallbackLevel);
}

double HardwareStateKeeper::readBacklight() {
    return services_.keyboardBacklight.read().value_or(fallbackLevel);
}

void HardwareStateKeeper::writeBacklight(double level) {
    services_.keyboardBacklight.write(level);
}

void HardwareStateKeeper::beginLock(double savedBrightness, double savedBacklight) {
    state_->generation.store(0);
    state_->brightness.store(savedBrightness);
    state_->backlight.store(savedBacklight);
    state_->generation.store(++generation_);
}

void HardwareStateKeeper::endLock() {
    state_->generation.store(0);
    // Work that saw the lock before the store above announced itself in `working` first; work
    // that announces itself later sees no lock. So once this wait ends nothing writes.
    for (int n = state_->working.load(); n != 0; n = state_->working.load())
        state_->working.wait(n);
}

bool HardwareStateKeeper::watchLevels(const std::function<void()>& onChange) {
    watches_.clear();
    bool polled = false;
    for (LightLevel* level : {&services_.displayBrightness, &services_.keyboardBacklight}) {
        if (!level->exists())
            continue;
        if (auto watch = level->watchChanges(onChange))
            watches_.push_back(std::move(watch));
        else
            polled = true;
    }
    return polled;
}

void HardwareStateKeeper::stopWatchingLevels() {
    watches_.clear();
}

void HardwareStateKeeper::tick() {
    if (state_->generation.load() == 0)
        return;
    // Reading two levels is cheap, so it happens here; only a level that moved wakes the worker
    // (a write may block on the system bus). A locked, untouched keyboard then costs one wake-up
    // per tick.
    LightLevel* brightness = &services_.displayBrightness;
    LightLevel* backlight = &services_.keyboardBacklight;
    if (!movedFrom(*brightness, state_->brightness.load()) &&
        !movedFrom(*backlight, state_->backlight.load()))
        return;
    // Work queued and not yet started will read the levels afresh: one is enough.
    if (state_->queued.exchange(true))
        return;
    auto state = state_;
    services_.timers.runInBackground(
        [state, brightness, backlight] { restore(*state, *brightness, *backlight); });
}

void HardwareStateKeeper::restoreLevelsBeforeExit(double savedBrightness, double savedBacklight) {
    endLock();
    if (movedFrom(services_.displayBrightness, savedBrightness))
        services_.displayBrightness.writeAndWait(savedBrightness);
    if (movedFrom(services_.keyboardBacklight, savedBacklight))
        services_.keyboardBacklight.writeAndWait(savedBacklight);
}

void HardwareStateKeeper::restore(SharedState& state, LightLevel& brightness,
                                  LightLevel& backlight) {
    state.working.fetch_add(1);
    state.queued.store(false);
    const auto done = [&] {
        state.working.fetch_sub(1);
        state.working.notify_all();
    };
    const std::uint64_t generation = state.generation.load();
    const double savedBrightness = state.brightness.load();
    const double savedBacklight = state.backlight.load();
    // A write is made only while the lock that saved these levels is still the current one.
    const auto stillCurrent = [&] { return state.generation.load() == generation; };
    if (generation == 0 || !stillCurrent()) {
        done();
        return;
    }
    if (movedFrom(brightness, savedBrightness) && stillCurrent())
        brightness.write(savedBrightness);
    if (movedFrom(backlight, savedBacklight) && stillCurrent())
        backlight.write(savedBacklight);
    done();
}

} // namespace pulcro
