#pragma once

#include "model/SettingsKeys.h"
#include "sound/KeySound.h"

#include <QObject>

namespace pulcro {

class KeySoundPlayer;
class SettingsStore;

// What the user chose for a lock: whether the trackpad is blocked too, and whether, which and
// how loud a key click plays. The sound choices are stored ("vt.…" keys) and passed to the
// player; a stored value of another type, or an unknown sound, reads as the default. Main thread
// only.
class LockOptions : public QObject {
    Q_OBJECT
public:
    LockOptions(SettingsStore& settings, KeySoundPlayer& player, QObject* parent = nullptr);

    bool blockTrackpad() const { return blockTrackpad_; }
    void setBlockTrackpad(bool block);
    bool keySoundEnabled() const { return keySoundEnabled_; }
    // Stored even when equal to the current value.
    void setKeySoundEnabled(bool enabled);
    KeySound selectedKeySound() const { return selectedKeySound_; }
    // Stored and the player reconfigured even when equal to the current value.
    void setSelectedKeySound(KeySound sound);
    double keySoundVolume() const { return keySoundVolume_; }
    // Stored and the player reconfigured even when equal to the current value.
    void setKeySoundVolume(double volume);

    // Gives the player the current choice (the engine does it once at start); the player loads
    // clips only once a lock has asked it to.
    void configurePlayer();

signals:
    void blockTrackpadChanged();
    void keySoundEnabledChanged();
    void selectedKeySoundChanged();
    void keySoundVolumeChanged();

private:
    SettingsStore& settings_;
    KeySoundPlayer& player_;
    bool blockTrackpad_ = true;
    bool keySoundEnabled_ = settings::keySoundEnabled.fallback;
    KeySound selectedKeySound_ = KeySound::keyboardClick;
    double keySoundVolume_ = settings::keySoundVolume.fallback;
};

} // namespace pulcro
