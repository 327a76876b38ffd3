/*
 * Keeps the set of cleaned keys and derives from it how much of the required set is done. A change
 * to the layout, the hardware-only keys or the undeliverable keys first rebuilds the required set
 * and then emits, so listeners read the new values. Cleaned keys are not trimmed to the required
 * set; the counts intersect the two when asked. Only markCleaned plays the completion sound.
 */
#include "CleaningProgress.h"

#include "Notifying.h"
#include "sound/KeySoundPlayer.h"

namespace pulcro {

// requiredKeys_ is built from other members, so those must stay declared before it in the class.
CleaningProgress::CleaningProgress(const KeyCodeSet& allKeys, const KeyCodeSet& hardwareOnly,
                                   const KeyCodeSet& undeliverable, KeySoundPlayer& player,
                                   QObject* parent)
    : QObject(parent), player_(player), allKeys_(allKeys), hardwareOnlyKeys_(hardwareOnly),
      undeliverable_(undeliverable), undeliverableKeys_(undeliverable & allKeys),
      requiredKeys_(allKeys_ - hardwareOnlyKeys_ - undeliverableKeys_) {}

void CleaningProgress::setCleanedKeys(const KeyCodeSet& keys) {
    if (keys == cleanedKeys_)
        return;
    cleanedKeys_ = keys;
    emit cleanedKeysChanged();
    emit progressChanged();
}

void CleaningProgress::markCleaned(KeyCode code) {
    if (!allKeys_.contains(code))
        return;
    // Taken before the insert, so only the step from incomplete to complete plays: with 4 required
    // keys the fourth one does, a later press does not.
    const bool wasComplete = isComplete();
    cleanedKeys_.insert(code);
    emit cleanedKeysChanged();
    emit progressChanged();
    if (!wasComplete && isComplete())
        player_.playCompletion();
}

void CleaningProgress::setTrackpadTouched(bool touched) {
    assignNotifying(trackpadTouched_, touched, this, &CleaningProgress::trackpadTouchedChanged);
}

void CleaningProgress::reset() {
    setCleanedKeys({});
    setTrackpadTouched(false);
}

void CleaningProgress::setHardwareOnlyKeys(const KeyCodeSet& keys) {
    if (keys == hardwareOnlyKeys_)
        return;
    hardwareOnlyKeys_ = keys;
    requiredKeys_ = allKeys_ - hardwareOnlyKeys_ - undeliverableKeys_;
    emit hardwareOnlyKeysChanged();
    emit requiredKeysChanged();
    emit progressChanged();
}

void CleaningProgress::setAllKeys(const KeyCodeSet& keys) {
    if (keys == allKeys_)
        return;
    allKeys_ = keys;
    recountRequired();
}

void CleaningProgress::setUndeliverable(const KeyCodeSet& undeliverable) {
    if (undeliverable == undeliverable_)
        return;
    undeliverable_ = undeliverable;
    recountRequired();
}

void CleaningProgress::recountRequired() {
    // The backend's full set is kept apart, so keys left out under one layout can count again
    // under another.
    undeliverableKeys_ = undeliverable_ & allKeys_;
    requiredKeys_ = allKeys_ - hardwareOnlyKeys_ - undeliverableKeys_;
    emit requiredKeysChanged();
    emit progressChanged();
}

int CleaningProgress::cleanedRequiredCount() const {
    return static_cast<int>(cleanedKeys_.countCommon(requiredKeys_));
}

double CleaningProgress::progress() const {
    if (requiredKeys_.empty())
        return 0.0;
    // Cleaned keys that are not required add nothing: 3 of 4 required keys plus one hardware-only
    // key give 0.75.
    return static_cast<double>(cleanedKeys_.countCommon(requiredKeys_)) /
           static_cast<double>(requiredKeys_.size());
}

bool CleaningProgress::isComplete() const {
    return requiredKeys_.size() > 0 && progress() >= 1.0;
}

} // namespace pulcro
