#pragma once

#include "KeyboardBlocker.h"
#include "LockSession.h"
#include "SystemWatchers.h"
#include "TopRowDetection.h"
#include "sound/KeySoundPlayer.h"

#include <QString>

namespace pulcro {

// What tests and benchmarks read of the engine beyond what the views see: the lock session's
// tap, saved hardware state, restore timer and Escape gesture, the watches, the detection's saved
// fn preference and the player pool. Program code never uses it.
class EngineProbe {
public:
    explicit EngineProbe(KeyboardBlocker& engine) : engine_(engine) {}

    LockSession& session() const { return *engine_.session_; }
    TopRowDetection& detection() const { return *engine_.detection_; }
    SystemWatchers& watchers() const { return *engine_.watchers_; }
    KeySoundPlayer& keySoundPlayer() const { return *engine_.keySoundPlayer_; }
    // What the tap hands its filter.
    void* filterUserData() const { return engine_.session_.get(); }

    bool hasEventTap() const { return session().hasEventTap(); }
    bool isTapAttached() const { return session().isTapAttached(); }
    int sessionWatchCount() const { return static_cast<int>(watchers().sessionTokens().size()); }
    int screenLockWatchCount() const {
        return static_cast<int>(watchers().screenLockTokens().size());
    }
    bool savedFnState() const { return session().savedFnState(); }
    std::optional<bool> savedCapsLock() const { return session().savedCapsLock(); }
    double savedBrightness() const { return session().savedBrightness(); }
    double savedBacklight() const { return session().savedBacklight(); }
    bool hasHardwareRestoreTimer() const { return session().hasHardwareRestoreTimer(); }
    bool detectionFnStateSaved() const { return detection().fnStateSaved(); }
    int escapeCount() const { return session().escapeGesture().count(); }
    std::optional<std::chrono::steady_clock::time_point> lastEscapeTime() const {
        return session().escapeGesture().lastPress();
    }
    QString layoutDisplayName() const {
        return QString::fromStdString(engine_.layout().displayName());
    }

private:
    KeyboardBlocker& engine_;
};

} // namespace pulcro
