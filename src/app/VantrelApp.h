#pragma once

#include "engine/KeyboardBlocker.h"
#include "model/SettingsStore.h"
#include "platform/Platform.h"

#include <QObject>

#include <memory>

class QQmlApplicationEngine;

namespace pulcro {

// The program: one platform, one settings store, one engine for the whole process, and the
// windows that show them.
class VantrelApp : public QObject {
    Q_OBJECT
public:
    explicit VantrelApp(QObject* parent = nullptr);
    ~VantrelApp() override;

    // Created on first use, exactly once.
    KeyboardBlocker& blocker();
    SettingsStore& settings() { return *settings_; }
    Platform& platform() { return *platform_; }

    // Opens the main window. False when it could not be loaded.
    bool showWindows();

private:
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<KeyboardBlocker> blocker_;
    std::unique_ptr<QQmlApplicationEngine> qml_;
};

} // namespace pulcro
