#pragma once

#include "DeferredSteps.h"
#include "HardwareStateGuard.h"
#include "model/ANSIKeyboardLayout.h"
#include "model/KeyCodeSet.h"
#include "model/SettingsStore.h"
#include "platform/Platform.h"
#include "sound/KeySoundPlayer.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace pulcro {

class SystemWatchers;

// The engine: the cleaning lock, the event filter, the cleaned-key set and progress, the unlock
// gesture, the hardware state guard, the top-row detection, the system watchers and the
// accessibility permission. One per process; main thread only. Every observed field notifies
// on change; assigning an equal value is silent; inserting into a key-code set always notifies.
class KeyboardBlocker : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isLocked READ isLocked NOTIFY isLockedChanged)
    Q_PROPERTY(bool hasPermission READ hasPermission NOTIFY hasPermissionChanged)
    Q_PROPERTY(QString statusDetail READ statusDetail NOTIFY statusDetailChanged)
    Q_PROPERTY(QString layoutDisplayName READ layoutDisplayName CONSTANT)
    Q_PROPERTY(QList<int> cleanedKeys READ cleanedKeyList WRITE setCleanedKeyList NOTIFY
                   cleanedKeysChanged)
    Q_PROPERTY(bool trackpadTouched READ trackpadTouched WRITE setTrackpadTouched NOTIFY
                   trackpadTouchedChanged)
    Q_PROPERTY(
        bool blockTrackpad READ blockTrackpad WRITE setBlockTrackpad NOTIFY blockTrackpadChanged)
    Q_PROPERTY(bool keySoundEnabled READ keySoundEnabled WRITE setKeySoundEnabled NOTIFY
                   keySoundEnabledChanged)
    Q_PROPERTY(QString selectedKeySound READ selectedKeySoundRaw WRITE setSelectedKeySoundRaw NOTIFY
                   selectedKeySoundChanged)
    Q_PROPERTY(double keySoundVolume READ keySoundVolume WRITE setKeySoundVolume NOTIFY
                   keySoundVolumeChanged)
    Q_PROPERTY(bool hasExternalMouse READ hasExternalMouse NOTIFY hasExternalMouseChanged)
    Q_PROPERTY(bool hasEventTap READ hasEventTap NOTIFY eventTapChanged)
    Q_PROPERTY(bool hasRunLoopSource READ hasRunLoopSource NOTIFY runLoopSourceChanged)
    Q_PROPERTY(int workspaceNotificationTokenCount READ workspaceNotificationTokenCount NOTIFY
                   workspaceNotificationTokensChanged)
    Q_PROPERTY(int distributedNotificationTokenCount READ distributedNotificationTokenCount NOTIFY
                   distributedNotificationTokensChanged)
    Q_PROPERTY(bool savedFnState READ savedFnState NOTIFY savedFnStateChanged)
    Q_PROPERTY(QVariant savedCapsLock READ savedCapsLockVariant NOTIFY savedCapsLockChanged)
    Q_PROPERTY(double savedBrightness READ savedBrightness NOTIFY savedBrightnessChanged)
    Q_PROPERTY(double savedBacklight READ savedBacklight NOTIFY savedBacklightChanged)
    Q_PROPERTY(bool hasHardwareRestoreTimer READ hasHardwareRestoreTimer NOTIFY
                   hardwareRestoreTimerChanged)
    Q_PROPERTY(QList<int> undetectableKeys READ undetectableKeyList NOTIFY undetectableKeysChanged)
    Q_PROPERTY(QList<int> undeliverableKeys READ undeliverableKeyList CONSTANT)
    Q_PROPERTY(bool isDetecting READ isDetecting NOTIFY isDetectingChanged)
    Q_PROPERTY(
        QList<int> detectionDetected READ detectionDetectedList NOTIFY detectionDetectedChanged)
    Q_PROPERTY(
        bool detectionFnStateSaved READ detectionFnStateSaved NOTIFY detectionFnStateSavedChanged)
    Q_PROPERTY(qint64 escapeCount READ escapeCount NOTIFY escapeCountChanged)
    Q_PROPERTY(double lastEscapeTime READ lastEscapeTime NOTIFY lastEscapeTimeChanged)
    // Derived on every read.
    Q_PROPERTY(QList<int> requiredKeys READ requiredKeyList NOTIFY requiredKeysChanged)
    Q_PROPERTY(int requiredKeyCount READ requiredKeyCount NOTIFY requiredKeysChanged)
    Q_PROPERTY(int cleanedRequiredCount READ cleanedRequiredCount NOTIFY progressChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)

public:
    KeyboardBlocker(Platform& platform, SettingsStore& settings, QObject* parent = nullptr);
    ~KeyboardBlocker() override;

    // --- operations ----------------------------------------------------------------------------
    // Starts the lock. Callers check isLocked first.
    Q_INVOKABLE void lock();
    // Ends the lock; without a lock nothing happens, not even to statusDetail.
    void unlock(const std::optional<QString>& message = std::nullopt);
    Q_INVOKABLE void unlockFromView() { unlock(); }
    // Asks the system for the trust state (optionally prompting) and records it.
    Q_INVOKABLE bool refreshPermission(bool prompt);
    Q_INVOKABLE void openAccessibilitySettings();
    Q_INVOKABLE void openKeyboardSettings();
    Q_INVOKABLE void startDetection();
    Q_INVOKABLE void stopDetection();
    bool hasExternalPointingDevice();

    // --- state -----------------------------------------------------------------------------------
    bool isLocked() const { return isLocked_; }
    bool hasPermission() const { return hasPermission_; }
    QString statusDetail() const { return statusDetail_; }
    const KeyboardLayout& layout() const { return layout_; }
    // The services this engine runs on; views that need a clock or timers use the same ones.
    Platform& platform() const { return platform_; }
    QString layoutDisplayName() const { return QString::fromStdString(layout_.displayName()); }
    const KeyCodeSet& cleanedKeys() const { return cleanedKeys_; }
    void setCleanedKeys(const KeyCodeSet& keys);
    bool trackpadTouched() const { return trackpadTouched_; }
    void setTrackpadTouched(bool touched);
    bool blockTrackpad() const { return blockTrackpad_; }
    void setBlockTrackpad(bool block);
    bool keySoundEnabled() const { return keySoundEnabled_; }
    void setKeySoundEnabled(bool enabled);
    KeySound selectedKeySound() const { return selectedKeySound_; }
    void setSelectedKeySound(KeySound sound);
    double keySoundVolume() const { return keySoundVolume_; }
    void setKeySoundVolume(double volume);
    bool hasExternalMouse() const { return hasExternalMouse_; }
    bool hasEventTap() const { return eventTap_ != nullptr; }
    bool hasRunLoopSource() const { return runLoopSource_; }
    int workspaceNotificationTokenCount() const;
    int distributedNotificationTokenCount() const;
    KeySoundPlayer& keySoundPlayer() { return keySoundPlayer_; }
    bool savedFnState() const { return savedFnState_; }
    std::optional<bool> savedCapsLock() const { return savedCapsLock_; }
    double savedBrightness() const { return savedBrightness_; }
    double savedBacklight() const { return savedBacklight_; }
    bool hasHardwareRestoreTimer() const { return hardwareRestoreTimer_ != nullptr; }
    const KeyCodeSet& undetectableKeys() const { return undetectableKeys_; }
    // Layout keys the input backend can never deliver; never required, drawn as hardware-only.
    const KeyCodeSet& undeliverableKeys() const { return undeliverableKeys_; }
    bool isDetecting() const { return isDetecting_; }
    const KeyCodeSet& detectionDetected() const { return detectionDetected_; }
    bool detectionFnStateSaved() const { return detectionFnStateSaved_; }
    qint64 escapeCount() const { return escapeCount_; }
    double lastEscapeTime() const { return lastEscapeTime_; }

    // The layout's keys minus the hardware-only (and undeliverable) keys.
    // Kept current whenever the hardware-only keys change, so every read sees the derived set.
    const KeyCodeSet& requiredKeys() const;
    int requiredKeyCount() const { return static_cast<int>(requiredKeys().size()); }
    int cleanedRequiredCount() const;
    // Cleaned required keys over required keys; 0 when nothing is required.
    double progress() const;
    bool isCleaningComplete() const;

    // QML helpers.
    Q_INVOKABLE bool isCleaned(int keyCode) const;
    Q_INVOKABLE bool isHardwareOnly(int keyCode) const;
    Q_INVOKABLE bool isDetected(int keyCode) const;
    Q_INVOKABLE void resetProgress();
    QList<int> cleanedKeyList() const;
    void setCleanedKeyList(const QList<int>& keys);
    QString selectedKeySoundRaw() const { return QString::fromLatin1(rawValue(selectedKeySound_)); }
    void setSelectedKeySoundRaw(const QString& raw);
    QVariant savedCapsLockVariant() const;
    QList<int> undetectableKeyList() const;
    QList<int> undeliverableKeyList() const;
    QList<int> detectionDetectedList() const;
    QList<int> requiredKeyList() const;

    // Runs the deferred steps queued by the event filter (the main loop calls this).
    void runDeferredSteps();
    // One tick of the 40 ms restore timer (main thread).
    void restoreTick();

signals:
    void isLockedChanged();
    void hasPermissionChanged();
    void statusDetailChanged();
    void cleanedKeysChanged();
    void trackpadTouchedChanged();
    void blockTrackpadChanged();
    void keySoundEnabledChanged();
    void selectedKeySoundChanged();
    void keySoundVolumeChanged();
    void hasExternalMouseChanged();
    void eventTapChanged();
    void runLoopSourceChanged();
    void workspaceNotificationTokensChanged();
    void distributedNotificationTokensChanged();
    void savedFnStateChanged();
    void savedCapsLockChanged();
    void savedBrightnessChanged();
    void savedBacklightChanged();
    void hardwareRestoreTimerChanged();
    void undetectableKeysChanged();
    void isDetectingChanged();
    void detectionDetectedChanged();
    void detectionFnStateSavedChanged();
    void escapeCountChanged();
    void lastEscapeTimeChanged();
    void requiredKeysChanged();
    void progressChanged();

private:
    friend FilterResult keyboardEventFilter(const InputEvent& event, void* userData);
    friend class SystemWatchers;

    void setStatusDetail(const QString& text);
    void setIsLocked(bool locked);
    void setHasPermission(bool value);
    void setHasExternalMouse(bool value);
    void setSavedFnState(bool value);
    void setSavedCapsLock(std::optional<bool> value);
    void setSavedBrightness(double value);
    void setSavedBacklight(double value);
    void setUndetectableKeys(const KeyCodeSet& keys);
    void setIsDetecting(bool value);
    void setDetectionFnStateSaved(bool value);
    void setEscapeCount(qint64 value);
    void setLastEscapeTime(double value);
    void startRestoreTimer();
    void stopRestoreTimer();

    // Deferred steps.
    void markCleaned(KeyCode code);
    void keyPressStep(KeyCode code);
    void mediaStep(KeyCode code);
    void detectionStep(KeyCode code);
    void queue(DeferredSteps::Kind kind, KeyCode code = 0);

    Platform& platform_;
    SettingsStore& settings_;

    bool isLocked_ = false;
    bool hasPermission_ = false;
    QString statusDetail_;
    const ANSIKeyboardLayout layout_;
    const KeyCodeSet allKeyCodes_;
    const KeyCodeSet topRowKeyCodes_;
    KeyCodeSet cleanedKeys_;
    bool trackpadTouched_ = false;
    bool blockTrackpad_ = true;
    bool keySoundEnabled_ = false;
    KeySound selectedKeySound_ = KeySound::keyboardClick;
    double keySoundVolume_ = 0.35;
    bool hasExternalMouse_ = false;
    // The running tap sees the built-in pad alone (read at lock, constant while locked).
    bool builtInPointerOnly_ = false;
    std::unique_ptr<InputTap> eventTap_;
    bool runLoopSource_ = false;
    KeySoundPlayer keySoundPlayer_;
    bool savedFnState_ = false;
    std::optional<bool> savedCapsLock_;
    double savedBrightness_ = HardwareStateGuard::fallbackLevel;
    double savedBacklight_ = HardwareStateGuard::fallbackLevel;
    std::unique_ptr<RepeatingTimer> hardwareRestoreTimer_;
    KeyCodeSet undetectableKeys_;
    KeyCodeSet undeliverableKeys_;
    KeyCodeSet requiredKeys_;
    bool isDetecting_ = false;
    KeyCodeSet detectionDetected_;
    bool detectionFnStateSaved_ = false;
    qint64 escapeCount_ = 0;
    double lastEscapeTime_ = 0.0;

    HardwareStateGuard guard_;
    DeferredSteps deferred_;
    std::unique_ptr<SystemWatchers> watchers_;
};

} // namespace pulcro
