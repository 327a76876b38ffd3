/*
 * Builds the surroundings the introduction's tests share: a KeyboardBlocker on a
 * SimulatedPlatform, a SettingsStore in a temporary folder and an OnboardingViewModel on top of
 * both. The constructor leaves the view model empty; start() or startAt() creates it. Tests then
 * drive it directly, feed keys and time through press() and elapse(), and read the outcome from
 * the engine, the platform's call record or the stored settings.
 */
#pragma once

#include "engine/KeyboardBlocker.h"
#include "model/SettingsKeys.h"
#include "platform/InputEvent.h"
#include "platform/testing/SimulatedPlatform.h"
#include "ui/onboarding/OnboardingViewModel.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace pulcro::testing {

// An engine on the simulated platform, its settings in a fresh folder, and an introduction.
class OnboardingRig {
public:
    OnboardingRig() {
        EXPECT_TRUE(dir.isValid());
        settings = std::make_unique<SettingsStore>(dir.filePath("settings.json"));
        engine = std::make_unique<KeyboardBlocker>(platform, *settings);
    }
    // Users go before what they use: the view model refers to the engine, and the engine to the
    // settings.
    ~OnboardingRig() {
        vm.reset();
        engine.reset();
        settings.reset();
    }

    OnboardingViewModel& start(bool accessGranted = true) {
        platform.accessGranted = accessGranted;
        // A second call replaces the view model, so a reference returned earlier must not be used
        // after it.
        vm = std::make_unique<OnboardingViewModel>(*engine, services(), settings.get());
        return *vm;
    }
    // A fresh introduction walked forward to the given step.
    OnboardingViewModel& startAt(int step, bool accessGranted = true) {
        start(accessGranted);
        while (vm->step() < step)
            vm->advance();
        return *vm;
    }

    OnboardingViewModel::Services services() {
        return {platform.inputAccess(), platform.clock(), platform.timers(),
                platform.resourceLocator()};
    }

    void press(KeyCode code) {
        platform.inject(InputEvent::key(code, true));
        platform.drainMainQueue();
    }
    void elapse(double seconds) {
        // Time moves first, so single-shot timers that fall due within the interval run before
        // this returns.
        platform.advance(seconds);
        platform.runDueSingleShots();
    }
    int callCount(const std::string& call) const {
        const auto calls = platform.calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    std::optional<QByteArray> storedUndetectable() const {
        return settings->readBytes(QString(settings::undetectableKeys));
    }
    std::optional<bool> storedComplete() const {
        return settings->readBool(QString(settings::onboardingComplete));
    }

    QTemporaryDir dir;
    SimulatedPlatform platform;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<KeyboardBlocker> engine;
    std::unique_ptr<OnboardingViewModel> vm;
};

class OnboardingFixture : public ::testing::Test, public OnboardingRig {};

} // namespace pulcro::testing
