#pragma once

#include "model/KeyCodeSet.h"
#include "platform/FnKeyMode.h"

#include <QObject>

namespace pulcro {

class CleaningProgress;
class HardwareStateKeeper;
class SettingsStore;

// The top-row test: while it runs, the function keys are switched to "function keys first" and
// each top-row key that arrives is detected; on stopping (or once the whole row arrived) the keys
// that never arrived become the hardware-only keys, stored, and the fn preference is restored.
// Main thread only.
class TopRowDetection : public QObject {
    Q_OBJECT
public:
    TopRowDetection(const KeyCodeSet& topRow, HardwareStateKeeper& hardware,
                    CleaningProgress& progress, SettingsStore& settings, QObject* parent = nullptr);

    bool isDetecting() const { return isDetecting_; }
    const KeyCodeSet& detected() const { return detected_; }
    // The fn preference found when the test started.
    bool fnStateSaved() const { return fnStateSaved_; }
    // Whether a key arriving now counts for the test.
    bool wants(KeyCode code) const { return isDetecting_ && topRow_.contains(code); }

    void start();
    void stop();
    // A top-row key arrived (always notifies); the last missing one ends the test.
    void detect(KeyCode code);

signals:
    void isDetectingChanged();
    void detectedChanged();
    void fnStateSavedChanged();

private:
    const KeyCodeSet topRow_;
    HardwareStateKeeper& hardware_;
    CleaningProgress& progress_;
    SettingsStore& settings_;
    bool isDetecting_ = false;
    KeyCodeSet detected_;
    bool fnStateSaved_ = false;
    FnKeyModeState savedFnMode_;
};

} // namespace pulcro
