#pragma once

#include "appearance/SystemAppearance.h"
#include "appearance/ThemePalette.h"
#include "engine/KeyboardBlocker.h"
#include "model/SettingsStore.h"
#include "platform/Platform.h"

#include <QObject>

#include <memory>

class QQmlApplicationEngine;
class QQuickWindow;

namespace pulcro {

class ContentViewModel;

// The program: one platform, one settings store, one engine for the whole process, the theme
// every window draws with, and the main window.
class VantrelApp : public QObject {
    Q_OBJECT
public:
    // The real Linux platform, the user's settings file and the desktop's colour scheme.
    explicit VantrelApp(QObject* parent = nullptr);
    // Given services (tests: the simulated platform, a temporary store, a fixed appearance).
    VantrelApp(std::unique_ptr<Platform> platform, std::unique_ptr<SettingsStore> settings,
               std::unique_ptr<SystemAppearance> appearance, QObject* parent = nullptr);
    ~VantrelApp() override;

    // Created on first use, exactly once for the life of the process.
    KeyboardBlocker& blocker();
    SettingsStore& settings() { return *settings_; }
    Platform& platform() { return *platform_; }
    SystemAppearance& appearance() { return *appearance_; }
    ThemePalette& palette() { return *palette_; }
    ContentViewModel& contentViewModel();
    QQmlApplicationEngine* qmlEngine() const { return qml_.get(); }
    QQuickWindow* mainWindow() const;

    // Opens the main window (920 × 520, at least 860 × 460). False when it could not be loaded.
    bool showWindows();

private:
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<SystemAppearance> appearance_;
    std::unique_ptr<ThemePalette> palette_;
    std::unique_ptr<KeyboardBlocker> blocker_;
    std::unique_ptr<ContentViewModel> contentViewModel_;
    std::unique_ptr<QQmlApplicationEngine> qml_;
};

} // namespace pulcro
