#include "HardwareStateGuard.h"

#include <cmath>

namespace pulcro {

HardwareStateGuard::HardwareStateGuard(Platform& platform)
    : platform_(platform),
      state_(std::make_shared<std::atomic<std::shared_ptr<const Snapshot>>>()) {}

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
    state_->store(
        std::make_shared<const Snapshot>(Snapshot{savedBrightness, savedBacklight, ++generation_}));
}

void HardwareStateGuard::endLock() {
    state_->store(nullptr);
}

void HardwareStateGuard::tick() {
    if (!state_->load())
        return;
    auto state = state_;
    LightLevel* brightness = &platform_.displayBrightness();
    LightLevel* backlight = &platform_.keyboardBacklight();
    platform_.timers().runInBackground(
        [state, brightness, backlight] { restore(state, *brightness, *backlight); });
}

void HardwareStateGuard::restore(
    const std::shared_ptr<std::atomic<std::shared_ptr<const Snapshot>>>& state,
    LightLevel& brightness, LightLevel& backlight) {
    const std::shared_ptr<const Snapshot> saved = state->load();
    if (!saved)
        return;
    // A write is made only while the lock that saved these levels is still the current one.
    const auto stillCurrent = [&] {
        const auto now = state->load();
        return now && now->generation == saved->generation;
    };
    const double b = brightness.read().value_or(fallbackLevel);
    if (std::fabs(b - saved->brightness) > restoreTolerance && stillCurrent())
        brightness.write(saved->brightness);
    const double k = backlight.read().value_or(fallbackLevel);
    if (std::fabs(k - saved->backlight) > restoreTolerance && stillCurrent())
        backlight.write(saved->backlight);
}

} // namespace pulcro
