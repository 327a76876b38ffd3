#pragma once

#include "DecodedClip.h"
#include "platform/Audio.h"
#include "platform/Timers.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace pulcro {

class AudioMixer;

// The real audio: each file's sound is loaded once, at the mixer's rate, and shared by all of
// its players; playback goes through the process's AudioMixer, whose device is open only while
// sounds play (lingering a little longer while held). Main thread only.
class SdlAudioService final : public AudioService {
public:
    // Where a file's sound comes from (the clip cache and the decoder module; tests: FFmpeg).
    using ClipSource = std::function<std::optional<DecodedClip>(const std::string& path, int rate)>;

    // timers: the main loop, on which a released output is closed once quiet (none: an output
    // once opened stays open while the service lives).
    explicit SdlAudioService(ClipSource source, Timers* timers = nullptr);
    ~SdlAudioService() override;

    std::unique_ptr<AudioPlayer> createPlayer(const std::string& path) override;
    void holdOutput(bool held) override;

    // Bytes of decoded audio that live players hold, each file counted once.
    std::size_t decodedBytes() const;
    // The mixer (its device closed until something is played).
    AudioMixer& mixer() { return *mixer_; }

private:
    std::shared_ptr<const DecodedClip> clip(const std::string& path);

    ClipSource source_;
    std::shared_ptr<AudioMixer> mixer_;
    bool schedules_ = false;
    // A clip lives as long as one of its players does.
    std::map<std::string, std::weak_ptr<const DecodedClip>> clips_;
};

} // namespace pulcro
