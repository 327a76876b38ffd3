#pragma once

#include "platform/LockRefusal.h"

#include "appearance/ThemePalette.h"
#include "engine/KeyboardBlocker.h"
#include "model/SettingsStore.h"
#include "platform/KeyboardLegendSource.h"
#include "platform/SystemAppearance.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QQmlApplicationEngine;
class QQuickWindow;

namespace pulcro {

class AppUpdater;
class ContentViewModel;
class DesktopNotifier;
class TrayItem;
class OnboardingViewModel;
class QmlHoldWindow;
class Platform;

// The program: one platform, one settings store, one engine for the whole process, the theme
// every window draws with, and the main window.
class PulcroApp : public QObject {
    Q_OBJECT
    // "onboardingComplete", false when absent: the introduction covers the main view until then.
    Q_PROPERTY(bool onboardingComplete READ onboardingComplete WRITE setOnboardingComplete NOTIFY
                   onboardingCompleteChanged)
    Q_PROPERTY(pulcro::SettingsStore* settingsStore READ settingsStore CONSTANT)
public:
    // The real Linux platform, the user's settings file and the desktop's colour scheme.
    explicit PulcroApp(QObject* parent = nullptr);
    // A given platform with the user's settings file and the desktop's colour scheme.
    explicit PulcroApp(std::unique_ptr<Platform> platform, QObject* parent = nullptr);
    // Given services (tests: the simulated platform, a temporary store, a fixed appearance);
    // the keyboard keeps its layout's own legends.
    PulcroApp(std::unique_ptr<Platform> platform, std::unique_ptr<SettingsStore> settings,
              std::unique_ptr<SystemAppearance> appearance, QObject* parent = nullptr);
    // ... with the given legends; null: those of the session's layout.
    PulcroApp(std::unique_ptr<Platform> platform, std::unique_ptr<SettingsStore> settings,
              std::unique_ptr<SystemAppearance> appearance,
              std::unique_ptr<KeyboardLegendSource> legends, QObject* parent = nullptr);
    ~PulcroApp() override;

    // How long a thread of Qt's global pool outlives its last job, once the program has bounded
    // the pool to one thread.
    static constexpr int kSharedPoolExpiryMs = 2000;
    // One thread at most in Qt's global pool, gone kSharedPoolExpiryMs after its last job.
    static void boundSharedThreadPool();

    // Created on first use, exactly once for the life of the process.
    KeyboardBlocker& blocker();
    SettingsStore& settings() { return *settings_; }
    Platform& platform() { return *platform_; }
    SystemAppearance& appearance() { return *appearance_; }
    ThemePalette& palette() { return *palette_; }
    ContentViewModel& contentViewModel();
    // The model of a new showing of the introduction; the previous one goes once the view that
    // showed it is gone.
    Q_INVOKABLE pulcro::OnboardingViewModel* newIntroduction();
    // Created on first use, exactly once for the life of the process.
    AppUpdater& updater();
    SettingsStore* settingsStore() { return settings_.get(); }
    bool onboardingComplete() const;
    void setOnboardingComplete(bool complete);
    // The tray icon and its panel; null before showWindows().
    TrayItem* trayItem() const { return trayItem_.get(); }
    QQmlApplicationEngine* qmlEngine() const { return qml_.get(); }
    QQuickWindow* mainWindow() const;
    // The full-screen lock's window; null before showWindows().
    QmlHoldWindow* holdWindow() const { return holdWindow_.get(); }

    // Opens the main window (920 × 520, at least 860 × 460), with the introduction over it while
    // onboardingComplete is false, and shows the tray item where the desktop has a tray.
    // False when the main window could not be loaded.
    bool showWindows();

    // While the tray item is shown, closing the main window hides it and Pulcro goes on in the
    // tray; without a tray there would be no way back, so closing quits. The first such close
    // says so in a desktop notification. While a lock is on the window does not close: it is
    // what shows the lock and holds the unlock button.
    bool closesToTray() const;
    // What says, once, that Pulcro goes on in the tray.
    DesktopNotifier& notifier();
    // Shows the main window (again), raised and given the focus.
    void activateMainWindow();
    // Shows the closed main window again, without the focus, when a lock starts.
    void showMainWindowForLock();
    // An action of the launcher entry or of the desktop ("lock"): shows the main window and
    // starts a cleaning lock unless one is on. False for a name Pulcro does not know. `done`
    // hears the outcome once it is known: none when the lock holds, else why it was refused.
    using ActionDone = std::function<void(const std::optional<TapRefusal>& refusal)>;
    bool runAction(const QString& name, ActionDone done = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void onboardingCompleteChanged();

private:
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<SystemAppearance> appearance_;
    std::unique_ptr<ThemePalette> palette_;
    std::unique_ptr<KeyboardLegendSource> legends_;
    std::unique_ptr<KeyboardBlocker> blocker_;
    std::unique_ptr<ContentViewModel> contentViewModel_;
    QPointer<OnboardingViewModel> introduction_;
    std::unique_ptr<AppUpdater> updater_;
    std::unique_ptr<QQmlApplicationEngine> qml_;
    std::unique_ptr<QmlHoldWindow> holdWindow_;
    std::unique_ptr<TrayItem> trayItem_;
    std::unique_ptr<DesktopNotifier> notifier_;
    // A notice asked for and not answered yet: a second close asks for no second one.
    bool noticePending_ = false;

    void tellKeepsRunningInTray();
};

} // namespace pulcro
