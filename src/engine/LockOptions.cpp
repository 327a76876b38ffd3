/*
 * Reads the stored sound choices once, at construction, and afterwards answers from its fields,
 * writing each sound change to the store before the field takes it. The constructor does not touch
 * the player, so configurePlayer() must run once before the player knows the loaded choice.
 */
#include "LockOptions.h"

#include "Notifying.h"
#include "model/SettingsKeys.h"
#include "model/SettingsStore.h"
#include "sound/KeySoundPlayer.h"

namespace pulcro {

LockOptions::LockOptions(SettingsStore& settings, KeySoundPlayer& player, QObject* parent)
    : QObject(parent), settings_(settings), player_(player) {
    keySoundEnabled_ =
        settings_.readBool(settings::keySoundEnabled).value_or(settings::keySoundEnabled.fallback);
    // With nothing stored, the field keeps the default from its declaration.
    if (const auto raw = settings_.readText(settings::selectedKeySound))
        selectedKeySound_ = keySoundFromRawValue(*raw).value_or(KeySound::keyboardClick);
    keySoundVolume_ =
        settings_.readDouble(settings::keySoundVolume).value_or(settings::keySoundVolume.fallback);
}

void LockOptions::configurePlayer() {
    player_.select(selectedKeySound_, keySoundVolume_);
}

void LockOptions::setBlockTrackpad(bool block) {
    // Not written to the settings: each new object starts with the trackpad blocked.
    assignNotifying(blockTrackpad_, block, this, &LockOptions::blockTrackpadChanged);
}

void LockOptions::setKeySoundEnabled(bool enabled) {
    settings_.writeBool(settings::keySoundEnabled, enabled);
    assignNotifying(keySoundEnabled_, enabled, this, &LockOptions::keySoundEnabledChanged);
}

void LockOptions::setSelectedKeySound(KeySound sound) {
    settings_.writeText(settings::selectedKeySound, QString::fromLatin1(rawValue(sound)));
    // Compared before the assignment makes both equal; the signal waits until the player has the
    // new sound.
    const bool changed = sound != selectedKeySound_;
    selectedKeySound_ = sound;
    configurePlayer();
    if (changed)
        emit selectedKeySoundChanged();
}

void LockOptions::setKeySoundVolume(double volume) {
    settings_.writeDouble(settings::keySoundVolume, volume);
    const bool changed = volume != keySoundVolume_;
    keySoundVolume_ = volume;
    configurePlayer();
    if (changed)
        emit keySoundVolumeChanged();
}

} // namespace pulcro
