#pragma once

#include "appearance/ThemePalette.h"
#include "engine/KeyboardBlocker.h"
#include "model/SettingsKeys.h"
#include "platform/SystemAppearance.h"
#include "platform/testing/SimulatedPlatform.h"
#include "ui/menu/MenuBarPanelModel.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pulcro::testing {

// An engine on the simulated platform, its settings in a fresh folder, a fixed dark appearance
// and the palette the panel reads its appearance choices from.
class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        settings = std::make_unique<SettingsStore>(dir.filePath("settings.json"));
    }
    void TearDown() override {
        panel.reset();
        theme.reset();
        engine.reset();
        settings.reset();
    }

    KeyboardBlocker& make() {
        engine = std::make_unique<KeyboardBlocker>(platform, *settings);
        theme = std::make_unique<ThemePalette>(*settings, appearance);
        panel =
            std::make_unique<MenuBarPanelModel>(*engine, *settings, *theme, platform.workspace());
        return *engine;
    }

    void lock() {
        engine->lock();
        ASSERT_TRUE(engine->isLocked());
    }
    // The permission is withdrawn (or granted) in the system settings and read again.
    void setPermission(bool granted) {
        platform.accessGranted = granted;
        engine->refreshPermission(false);
    }

    QTemporaryDir dir;
    SimulatedPlatform platform;
    FixedSystemAppearance appearance{ColorScheme::dark};
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<KeyboardBlocker> engine;
    std::unique_ptr<ThemePalette> theme;
    std::unique_ptr<MenuBarPanelModel> panel;
};

// The rows as "kind title [state]" lines, dividers as "--".
inline std::vector<std::string> describe(const std::vector<MenuRowEntry>& rows) {
    std::vector<std::string> out;
    for (const MenuRowEntry& r : rows) {
        if (r.kind == MenuRowEntry::Kind::divider) {
            out.push_back("--");
            continue;
        }
        std::string line = std::string(kindName(r.kind)) + " " + r.title.toStdString();
        if (!r.state.isEmpty())
            line += " [" + r.state.toStdString() + "]";
        if (!r.enabled)
            line += " (disabled)";
        out.push_back(line);
    }
    return out;
}

} // namespace pulcro::testing
