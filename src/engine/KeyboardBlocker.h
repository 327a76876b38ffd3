#pragma once

#include "model/ANSIKeyboardLayout.h"
#include "model/KeyCodeSet.h"
#include "platform/LockRefusal.h"
#include "sound/KeySound.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace pulcro {

class CleaningProgress;
class HardwareStateKeeper;
class KeySoundPlayer;
class LockOptions;
class LockSession;
class Permission;
class Platform;
class SettingsStore;
class SystemWatchers;
class TopRowDetection;

// The engine, the one object the views bind to. It is composed of a few parts, each in its own
// file: the permission, the lock options, the lock session (tap, hardware state keeper, Escape
// gesture), the cleaning progress and the top-row detection, with the system watchers that end a
// lock. One per process; main thread only. Every observed field notifies on change; assigning an
// equal value is silent; inserting into a key-code set always notifies.
class KeyboardBlocker : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isLocked READ isLocked NOTIFY isLockedChanged)
    // The lock waits for the input to be taken (a password dialog): the lock button cancels.
    Q_PROPERTY(bool isTakingLock READ isTakingLock NOTIFY isTakingLockChanged)
    Q_PROPERTY(bool hasPermission READ hasPermission NOTIFY hasPermissionChanged)
    Q_PROPERTY(QString statusDetail READ statusDetail NOTIFY statusDetailChanged)
    // Why the last lock was refused (the status text of the refusal); empty otherwise.
    Q_PROPERTY(QString lockRefusal READ lockRefusal NOTIFY lockRefusalChanged)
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
    Q_PROPERTY(QList<int> hardwareOnlyKeys READ hardwareOnlyKeyList NOTIFY hardwareOnlyKeysChanged)
    Q_PROPERTY(QList<int> undeliverableKeys READ undeliverableKeyList NOTIFY requiredKeysChanged)
    // Where the session offers two ways to lock: which one, "complete" or "fullScreen", stored.
    Q_PROPERTY(bool offersLockModeChoice READ offersLockModeChoice CONSTANT)
    Q_PROPERTY(QString lockMode READ lockModeRaw WRITE setLockModeRaw NOTIFY lockModeChanged)
    Q_PROPERTY(bool isDetecting READ isDetecting NOTIFY isDetectingChanged)
    Q_PROPERTY(
        QList<int> detectionDetected READ detectionDetectedList NOTIFY detectionDetectedChanged)
    Q_PROPERTY(int requiredKeyCount READ requiredKeyCount NOTIFY requiredKeysChanged)
    // The keyboard picker: "auto", "ansi", "iso" or "jis", stored; and what "auto" found.
    Q_PROPERTY(QString keyboardLayoutChoice READ keyboardLayoutChoice WRITE setKeyboardLayoutChoice
                   NOTIFY layoutChanged)
    Q_PROPERTY(QString detectedLayoutID READ detectedLayoutID NOTIFY layoutChanged)
    Q_PROPERTY(QString layoutID READ layoutID NOTIFY layoutChanged)
    Q_PROPERTY(int cleanedRequiredCount READ cleanedRequiredCount NOTIFY progressChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)

public:
    KeyboardBlocker(Platform& platform, SettingsStore& settings, QObject* parent = nullptr);
    ~KeyboardBlocker() override;

    // --- operations ----------------------------------------------------------------------------
    // Starts the lock. Callers check isLocked and isTakingLock first.
    Q_INVOKABLE void lock();
    // Ends the lock, or the attempt to take it; without either nothing happens, not even to
    // statusDetail.
    void unlock(const std::optional<QString>& message = std::nullopt);
    // What the lock button does: ends the lock or the attempt, else starts one.
    Q_INVOKABLE void toggleLock();
    // For a process that ends without unwinding (its display connection broke and the toolkit
    // called exit): puts back at once what the lock changed that needs no display (the fn-key
    // mode, brightness and backlight). Nothing is observed to change; without a lock it does
    // nothing. The input comes back with the process itself.
    void restoreBeforeExit();
    // Asks whether a lock may take the input (optionally prompting) and records it.
    Q_INVOKABLE bool refreshPermission(bool prompt);
    Q_INVOKABLE void openInputAccessSettings();
    Q_INVOKABLE void openKeyboardSettings();
    Q_INVOKABLE void startDetection();
    Q_INVOKABLE void stopDetection();
    bool hasExternalPointingDevice();
    // Nothing cleaned, trackpad untouched.
    Q_INVOKABLE void resetProgress();

    // --- state -----------------------------------------------------------------------------------
    bool isLocked() const;
    bool isTakingLock() const;
    bool hasPermission() const;
    QString statusDetail() const;
    QString lockRefusal() const;
    // The last lock was refused for the missing permission alone.
    bool refusedForPermission() const;
    // The cause of the last refusal; none once a lock started.
    std::optional<LockRefusal> lockRefusalCause() const;
    const KeyboardLayout& layout() const { return *layout_; }
    QString keyboardLayoutChoice() const { return layoutChoice_; }
    // An unknown value counts as "auto".
    void setKeyboardLayoutChoice(const QString& choice);
    QString detectedLayoutID() const;
    // The session offers the complete lock (a password) and the full-screen one (none).
    bool offersLockModeChoice() const;
    // The user picked one already (else the full-screen one is taken).
    bool lockModeChosen() const;
    QString lockModeRaw() const;
    // Stores the pick and takes it for the next lock; an unknown value, or a session without the
    // choice, changes nothing.
    void setLockModeRaw(const QString& raw);
    QString layoutID() const { return QString::fromStdString(layout_->modelID()); }
    const KeyCodeSet& cleanedKeys() const;
    void setCleanedKeys(const KeyCodeSet& keys);
    bool trackpadTouched() const;
    void setTrackpadTouched(bool touched);
    bool blockTrackpad() const;
    void setBlockTrackpad(bool block);
    bool keySoundEnabled() const;
    void setKeySoundEnabled(bool enabled);
    KeySound selectedKeySound() const;
    void setSelectedKeySound(KeySound sound);
    double keySoundVolume() const;
    void setKeySoundVolume(double volume);
    bool hasExternalMouse() const;
    const KeyCodeSet& hardwareOnlyKeys() const;
    // Layout keys the input backend can never deliver; never required, drawn as hardware-only.
    const KeyCodeSet& undeliverableKeys() const;
    bool isDetecting() const;
    const KeyCodeSet& detectionDetected() const;

    // The layout's keys minus the hardware-only (and undeliverable) keys.
    const KeyCodeSet& requiredKeys() const;
    int requiredKeyCount() const { return static_cast<int>(requiredKeys().size()); }
    int cleanedRequiredCount() const;
    // Cleaned required keys over required keys; 0 when nothing is required.
    double progress() const;
    bool isCleaningComplete() const;
    // A hardware-only or undeliverable key of the layout.
    bool isHardwareOnly(int keyCode) const;

    // The QML forms of the sets and the sound choice.
    QList<int> cleanedKeyList() const;
    void setCleanedKeyList(const QList<int>& keys);
    QString selectedKeySoundRaw() const;
    // An unknown raw value changes nothing.
    void setSelectedKeySoundRaw(const QString& raw);
    QList<int> hardwareOnlyKeyList() const;
    QList<int> undeliverableKeyList() const;
    QList<int> detectionDetectedList() const;
    QList<int> requiredKeyList() const;

    // Runs the deferred steps queued by the event filter (the main loop calls this).
    void runDeferredSteps();

signals:
    void isLockedChanged();
    void isTakingLockChanged();
    void hasPermissionChanged();
    void statusDetailChanged();
    void lockRefusalChanged();
    // A lock asked for was refused: its cause, and what the platform saw (for stderr).
    void lockRefused(pulcro::LockRefusal cause, const QString& detail);
    void cleanedKeysChanged();
    void trackpadTouchedChanged();
    void blockTrackpadChanged();
    void keySoundEnabledChanged();
    void selectedKeySoundChanged();
    void keySoundVolumeChanged();
    void hasExternalMouseChanged();
    void hardwareOnlyKeysChanged();
    void isDetectingChanged();
    void detectionDetectedChanged();
    void requiredKeysChanged();
    void progressChanged();
    // The layout was replaced: layout() refers to another one.
    void layoutChanged();
    void lockModeChanged();

private:
    // Reads the parts for tests and benchmarks; nothing else does.
    friend class EngineProbe;

    void keyPress(KeyCode code);
    // The layout the choice and the detected hardware name.
    std::unique_ptr<KeyboardLayout> pickLayout() const;
    void applyLayout();

    Platform& platform_;
    SettingsStore& settings_;
    QString layoutChoice_;
    std::unique_ptr<KeyboardLayout> layout_;
    std::unique_ptr<KeyboardLayout> previousLayout_;
    std::unique_ptr<KeySoundPlayer> keySoundPlayer_;
    std::unique_ptr<HardwareStateKeeper> hardware_;
    std::unique_ptr<Permission> permission_;
    std::unique_ptr<LockOptions> options_;
    std::unique_ptr<CleaningProgress> progress_;
    std::unique_ptr<TopRowDetection> detection_;
    std::unique_ptr<LockSession> session_;
    std::unique_ptr<SystemWatchers> watchers_;
};

} // namespace pulcro
