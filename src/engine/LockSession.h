#pragma once

#include "DeferredSteps.h"
#include "EscapeGesture.h"
#include "InhibitorHold.h"
#include "TopRowDetection.h"
#include "platform/FnKeyMode.h"
#include "platform/InputAccess.h"
#include "platform/InputEvent.h"
#include "platform/LockRefusal.h"
#include "platform/MainQueue.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace pulcro {

class Clock;
class HardwareStateKeeper;
class InputTap;
class InputTapService;
class PendingTap;
class LockOptions;
class Permission;
class PointingDevices;
class RepeatingTimer;
class Timers;

// One cleaning lock from start to end: the permission check, the hardware state saved at the
// start and given back at the end, the input tap, the restore timer, the Escape gesture that
// ends it, and what the system is asked to hold off meanwhile: sleep and shutdown wait until the
// lock has ended, and the power, suspend and hibernate keys do nothing, so they can be wiped. The
// event filter runs against this object (its userData) and defers every state change to the main
// loop through queue(). Main thread only.
class LockSession : public QObject {
    Q_OBJECT
public:
    // The refusal for a missing permission, which a permission granted later withdraws.
    static QString permissionRefusal();
    // The same where it is known what to install or grant.
    static QString permissionRefusal(InputAccessRoute route);
    struct Services {
        InputTapService& inputTap;
        PointingDevices& pointingDevices;
        Timers& timers;
        Clock& clock;
        MainQueue& mainQueue;
        Inhibitors& inhibitors;
    };

    LockSession(Services services, Permission& permission, const LockOptions& options,
                HardwareStateKeeper& hardware, const TopRowDetection& detection,
                QObject* parent = nullptr);
    ~LockSession() override;

    // Starts the lock. Callers check isLocked and isTakingLock first. Where taking the input
    // waits (a password dialog), the lock is being taken until the answer; the rest of the lock
    // follows it.
    void lock();
    // Ends the lock, or the attempt to take it (nothing the attempt changed stays changed);
    // without either nothing happens, not even to statusDetail.
    void unlock(const std::optional<QString>& message = std::nullopt);
    // Why a lock ended when another window took the keyboard from a full-screen hold.
    static QString keyboardTakenMessage();
    // Why a lock ended when the session stopped being the active one (a user switch), whoever
    // saw it first: the system watchers or the input guard.
    static QString sessionEndedMessage();
    // Puts back at once what needs no display, for a process ending without its main loop
    // (KeyboardBlocker::restoreBeforeExit).
    void restoreBeforeExit();

    bool isLocked() const { return isLocked_; }
    // The lock waits for the input to be taken (a password dialog, the input guard starting).
    bool isTakingLock() const { return isTakingLock_; }
    // The outcome of the last lock, unlock or refusal, as shown to the user.
    QString statusDetail() const { return statusDetail_; }
    // Why the last lock was refused; empty once a lock started (or the missing permission was
    // granted since).
    QString refusal() const { return refusal_; }
    // The cause of that refusal; none once a lock started.
    std::optional<LockRefusal> refusalCause() const { return refusalCause_; }
    // The text shown for a refused lock of each cause.
    static QString refusalText(LockRefusal cause);
    // Read at lock time while the trackpad is blocked; false otherwise.
    bool hasExternalMouse() const { return hasExternalMouse_; }
    // Any attached pointing device that is not built in.
    bool hasExternalPointingDevice();

    // What the lock saved of the hardware, and its tap and timer, as they stand.
    bool savedFnState() const { return savedFnState_; }
    std::optional<bool> savedCapsLock() const { return savedCapsLock_; }
    double savedBrightness() const { return savedBrightness_; }
    double savedBacklight() const { return savedBacklight_; }
    bool hasEventTap() const { return eventTap_ != nullptr; }
    bool isTapAttached() const { return tapAttached_; }
    bool hasHardwareRestoreTimer() const { return hardwareRestoreTimer_ != nullptr; }
    const EscapeGesture& escapeGesture() const { return escape_; }

    // One tick of the restore timer, or a light level reported a change (main thread).
    void restoreTick();

    // --- for the event filter: constant work, no allocation --------------------------------
    // The tap lost its hold on the input: take it again.
    void reenableTap();
    // Whether a pointer event other than a left click reaches the desktop during this lock.
    bool passesPointer() const { return hasExternalMouse_ && !builtInPointerOnly_; }
    bool wantsDetection(KeyCode code) const { return detection_.wants(code); }
    // The power button stands for the Touch ID key only while the system ignores it: the tap
    // holds it itself, or logind's inhibitor keeps it from acting. Otherwise pressing it powers
    // off or suspends, and the key stays hardware-only. A press the tap only `observed` (a power
    // button sharing its device with the lid, which is never held) reached logind too: it
    // counts with the inhibitor alone.
    bool deliversPowerKey(bool observed = false) const {
        return (tapHoldsPowerKey_ && !observed) || inhibitors_.holdsPowerKeys();
    }
    // Counts an Escape press; true when it is the one that ends the lock.
    bool countEscape();
    // Defers a step to the main loop, in order; the first pending step wakes the loop.
    void queue(DeferredSteps::Kind kind, KeyCode code = 0) {
        if (deferred_.push(kind, code))
            services_.mainQueue.wake();
    }
    // Runs every deferred step in order (the main loop calls this through the engine).
    template <typename F> void drainSteps(F&& run) { deferred_.drain(std::forward<F>(run)); }

signals:
    void isLockedChanged();
    void isTakingLockChanged();
    void statusDetailChanged();
    void refusalChanged();
    // A lock asked for was refused: its cause, and what the platform saw (for stderr).
    void lockRefused(pulcro::LockRefusal cause, const QString& detail);
    void hasExternalMouseChanged();
    void savedFnStateChanged();
    void savedCapsLockChanged();
    void savedBrightnessChanged();
    void savedBacklightChanged();

private:
    // The rest of the lock once the input was taken, or the refusal when it was not.
    void finishLock(std::unique_ptr<InputTap> tap);
    void cancelStart(const std::optional<QString>& message);
    // Gives back what the lock changed before the tap: restore timer, fn, caps lock, inhibitors.
    void undoStart();
    void setStatusDetail(const QString& text);
    // text: the refusal as shown; empty: the cause's text.
    void refuse(LockRefusal cause, const QString& detail = QString(),
                const QString& text = QString());
    void startRestoreTimer();
    void stopRestoreTimer();

    Services services_;
    Permission& permission_;
    const LockOptions& options_;
    HardwareStateKeeper& hardware_;
    const TopRowDetection& detection_;

    bool isLocked_ = false;
    bool isTakingLock_ = false;
    // Counts the attempts, so an answer meant for an earlier one is told apart.
    std::uint64_t attempt_ = 0;
    std::unique_ptr<PendingTap> pendingTap_;
    QString statusDetail_;
    QString refusal_;
    std::optional<LockRefusal> refusalCause_;
    bool hasExternalMouse_ = false;
    // The running tap sees the built-in pad alone (read at lock, constant while locked).
    bool builtInPointerOnly_ = false;
    // The running tap holds the power key itself where it reports it as held (read at lock).
    bool tapHoldsPowerKey_ = false;
    std::unique_ptr<InputTap> eventTap_;
    bool tapAttached_ = false;
    bool savedFnState_ = false;
    FnKeyModeState savedFnMode_; // what the lock read, put back exactly
    std::optional<bool> savedCapsLock_;
    double savedBrightness_;
    double savedBacklight_;
    std::unique_ptr<RepeatingTimer> hardwareRestoreTimer_;
    InhibitorHold inhibitors_;
    EscapeGesture escape_;
    DeferredSteps deferred_;
};

} // namespace pulcro
