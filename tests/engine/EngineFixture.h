#pragma once

#include "engine/EngineProbe.h"
#include "engine/KeyboardBlocker.h"
#include "model/SettingsKeys.h"
#include "model/SettingsStore.h"
#include "platform/testing/SimulatedPlatform.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace pulcro::testing {

// An engine on the simulated platform with its settings in a fresh temporary folder.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        settings = std::make_unique<SettingsStore>(dir.filePath("settings.json"));
    }
    void TearDown() override {
        engine.reset();
        settings.reset();
    }

    KeyboardBlocker& make() {
        engine = std::make_unique<KeyboardBlocker>(platform, *settings);
        return *engine;
    }
    KeyboardBlocker& makeLocked(bool blockTrackpad = true) {
        make();
        engine->setBlockTrackpad(blockTrackpad);
        engine->lock();
        EXPECT_TRUE(engine->isLocked());
        platform.clearCalls();
        return *engine;
    }

    // A key down delivered through the tap, followed by the main loop running its steps.
    FilterResult press(KeyCode code) { return inject(InputEvent::key(code, true)); }
    FilterResult inject(const InputEvent& event) {
        const FilterResult r = platform.inject(event);
        platform.drainMainQueue();
        return r;
    }

    // Calls recorded since the last clearCalls(), keeping only those starting with one of prefixes.
    std::vector<std::string> callsMatching(std::initializer_list<std::string> prefixes) const {
        std::vector<std::string> out;
        for (const auto& c : platform.calls()) {
            for (const auto& p : prefixes) {
                if (c.rfind(p, 0) == 0) {
                    out.push_back(c);
                    break;
                }
            }
        }
        return out;
    }

    // Sound resources the simulated resource locator answers with.
    void installSounds() {
        platform.resources["Sounds/keyboard-click.mp3"] = "/snd/keyboard-click.mp3";
        platform.resources["Sounds/metal-click.mp3"] = "/snd/metal-click.mp3";
        platform.resources["Sounds/level-up.m4a"] = "/snd/level-up.m4a";
    }
    int clicks() const { return platform.playCount("/snd/keyboard-click.mp3"); }
    int completions() const { return platform.playCount("/snd/level-up.m4a"); }

    QTemporaryDir dir;
    SimulatedPlatform platform;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<KeyboardBlocker> engine;
};

} // namespace pulcro::testing
