#pragma once

#include "model/KeyCodeSet.h"

#include <QObject>

namespace pulcro {

class KeySoundPlayer;

// How far the cleaning has come: the cleaned keys and the trackpad, the keys a cleaning needs
// (the layout's minus the hardware-only and the undeliverable ones) and the completion, which
// plays its sound once on the press that completes. Main thread only. Inserting a key always
// notifies, even a key already cleaned; assigning an equal set is silent.
class CleaningProgress : public QObject {
    Q_OBJECT
public:
    // hardwareOnly: the hardware-only keys as stored; undeliverable: keys the input backend can
    // never deliver.
    CleaningProgress(const KeyCodeSet& allKeys, const KeyCodeSet& hardwareOnly,
                     const KeyCodeSet& undeliverable, KeySoundPlayer& player,
                     QObject* parent = nullptr);

    const KeyCodeSet& cleanedKeys() const { return cleanedKeys_; }
    void setCleanedKeys(const KeyCodeSet& keys);
    // A key of the layout was pressed; keys outside the layout are ignored.
    void markCleaned(KeyCode code);
    bool trackpadTouched() const { return trackpadTouched_; }
    void setTrackpadTouched(bool touched);
    // Nothing cleaned, trackpad untouched.
    void reset();

    const KeyCodeSet& hardwareOnlyKeys() const { return hardwareOnlyKeys_; }
    void setHardwareOnlyKeys(const KeyCodeSet& keys);
    const KeyCodeSet& undeliverableKeys() const { return undeliverableKeys_; }
    // Another input backend's undeliverable keys: what is required follows.
    void setUndeliverable(const KeyCodeSet& undeliverable);
    // Another layout's keys: what is required follows; cleaned keys stay as pressed.
    void setAllKeys(const KeyCodeSet& keys);
    // Kept current whenever the hardware-only keys change.
    const KeyCodeSet& requiredKeys() const { return requiredKeys_; }

    int cleanedRequiredCount() const;
    // Cleaned required keys over required keys; 0 when nothing is required.
    double progress() const;
    bool isComplete() const;

signals:
    void cleanedKeysChanged();
    void trackpadTouchedChanged();
    void hardwareOnlyKeysChanged();
    void requiredKeysChanged();
    void progressChanged();

private:
    // The keys a cleaning needs, after the keys or the undeliverable set changed.
    void recountRequired();
    KeySoundPlayer& player_;
    KeyCodeSet allKeys_;
    KeyCodeSet cleanedKeys_;
    bool trackpadTouched_ = false;
    KeyCodeSet hardwareOnlyKeys_;
    KeyCodeSet undeliverable_;     // as the backend reports them
    KeyCodeSet undeliverableKeys_; // those of the layout
    KeyCodeSet requiredKeys_;
};

} // namespace pulcro
