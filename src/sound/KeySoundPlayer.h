#pragma once

#include "KeySound.h"
#include "platform/Audio.h"
#include "platform/ResourceLocator.h"

#include <memory>
#include <optional>
#include <vector>

namespace pulcro {

// The click pool and the completion sound. Main thread only. playClick and playCompletion do no
// file access and create no player: all loading happens in configure (or load). A start only
// selects the sound, so that no clip is read until one can play (a lock).
class KeySoundPlayer {
public:
    static constexpr int poolSize = 12;

    KeySoundPlayer(AudioService& audio, const ResourceLocator& resources)
        : audio_(audio), resources_(resources) {}

    // Sets the sound (rebuilding the pool when it changed) and the volume (clamped to 0..1).
    void configure(KeySound sound, double volume);
    // Records the sound and the volume without loading anything; once clips are loaded it is
    // configure.
    void select(KeySound sound, double volume);
    // Loads the selected sound's pool and the completion (configure with the selection); a
    // completion that did not load is tried again.
    void load();
    // configure or load has run.
    bool loaded() const { return loaded_; }
    void playClick();
    void playCompletion();
    // Clicks may come now (a lock with click sounds on): the output, once a click has opened
    // it, lingers through short pauses between them. Passed on to the audio service only when it
    // changes.
    void setClicksExpected(bool expected);
    bool clicksExpected() const { return clicksExpected_; }

    const std::vector<std::unique_ptr<AudioPlayer>>& players() const { return players_; }
    std::size_t currentIndex() const { return currentIndex_; }
    // The selected sound, loaded or not.
    std::optional<KeySound> currentSound() const { return selected_; }
    float volume() const { return volume_; }
    AudioPlayer* completionPlayer() const { return completionPlayer_.get(); }

private:
    std::optional<std::string> locate(const char* name, const char* extension) const;
    std::vector<std::unique_ptr<AudioPlayer>> makePool(KeySound sound);
    std::unique_ptr<AudioPlayer> makeCompletionPlayer();

    AudioService& audio_;
    const ResourceLocator& resources_;
    std::vector<std::unique_ptr<AudioPlayer>> players_;
    std::size_t currentIndex_ = 0;
    std::optional<KeySound> currentSound_;
    std::optional<KeySound> selected_;
    bool loaded_ = false;
    float volume_ = 0.35f;
    std::unique_ptr<AudioPlayer> completionPlayer_;
    bool clicksExpected_ = false;
};

} // namespace pulcro
