#pragma once

#include "DecodedClip.h"
#include "platform/Audio.h"
#include "platform/Timers.h"

#include <map>
#include <memory>
#include <string>

namespace pulcro {

class AudioMixer;

// The real audio: each file is decoded once with FFmpeg, at the mixer's rate, and shared by all
// of its players; playback goes through the process's AudioMixer, whose device is open only
// while held or while a sound plays. Main thread only.
class SdlAudioService final : public AudioService {
public:
    // timers: the main loop, on which a released output is closed once quiet (none: an output
    // once opened stays open while the service lives).
    explicit SdlAudioService(Timers* timers = nullptr);
    ~SdlAudioService() override;

    std::unique_ptr<AudioPlayer> createPlayer(const std::string& path) override;
    void holdOutput(bool held) override;

    // Bytes of decoded audio that live players hold, each file counted once.
    std::size_t decodedBytes() const;
    // The mixer (its device closed until something is played or held).
    AudioMixer& mixer() { return *mixer_; }

private:
    std::shared_ptr<const DecodedClip> clip(const std::string& path);

    std::shared_ptr<AudioMixer> mixer_;
    bool schedules_ = false;
    // A clip lives as long as one of its players does.
    std::map<std::string, std::weak_ptr<const DecodedClip>> clips_;
};

} // namespace pulcro
