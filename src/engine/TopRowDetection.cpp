/*
 * Runs the top-row test from start() through detect() to stop(). The set of arrived keys builds up
 * in between, and what is left of the row becomes the result, handed to the progress and the
 * settings.
 */
#include "TopRowDetection.h"

#include "CleaningProgress.h"
#include "HardwareOnlyKeysCodec.h"
#include "HardwareStateKeeper.h"
#include "Notifying.h"
#include "model/SettingsKeys.h"
#include "model/SettingsStore.h"

namespace pulcro {

TopRowDetection::TopRowDetection(const KeyCodeSet& topRow, HardwareStateKeeper& hardware,
                                 CleaningProgress& progress, SettingsStore& settings,
                                 QObject* parent)
    : QObject(parent), topRow_(topRow), hardware_(hardware), progress_(progress),
      settings_(settings) {}

void TopRowDetection::start() {
    if (isDetecting_)
        return;
    assignNotifying(isDetecting_, true, this, &TopRowDetection::isDetectingChanged);
    if (!detected_.empty()) {
        detected_.clear();
        emit detectedChanged();
    }
    // Read before the write below, which would otherwise be what gets saved.
    savedFnMode_ = hardware_.readFnState();
    assignNotifying(fnStateSaved_, savedFnMode_.functionKeysFirst, this,
                    &TopRowDetection::fnStateSavedChanged);
    hardware_.writeFunctionKeysFirst();
}

void TopRowDetection::stop() {
    if (!isDetecting_)
        return;
    assignNotifying(isDetecting_, false, this, &TopRowDetection::isDetectingChanged);
    // If the row is A, B, C and A and C arrived, B is left.
    const KeyCodeSet hardwareOnly = topRow_ - detected_;
    progress_.setHardwareOnlyKeys(hardwareOnly);
    settings_.writeBytes(settings::undetectableKeys, HardwareOnlyKeysCodec::encode(hardwareOnly));
    // When function keys already came first, there is no other mode to go back to.
    if (!fnStateSaved_)
        hardware_.restoreFnState(savedFnMode_);
}

void TopRowDetection::detect(KeyCode code) {
    detected_.insert(code);
    emit detectedChanged();
    if (detected_ == topRow_)
        stop();
}

} // namespace pulcro
