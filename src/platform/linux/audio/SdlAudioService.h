#pragma once

#include "DecodedClip.h"
#include "platform/Audio.h"

#include <map>
#include <memory>
#include <string>

namespace pulcro {

class AudioMixer;

// The real audio: each file is decoded once with FFmpeg, at the mixer's rate, and shared by all
// of its players; playback goes through the process's AudioMixer, opened at the first player.
// Main thread only.
class SdlAudioService final : public AudioService {
public:
    SdlAudioService();
    ~SdlAudioService() override;

    std::unique_ptr<AudioPlayer> createPlayer(const std::string& path) override;

    // Bytes of decoded audio that live players hold, each file counted once.
    std::size_t decodedBytes() const;
    // The output, opened if it is not yet.
    AudioMixer& mixer();

private:
    std::shared_ptr<const DecodedClip> clip(const std::string& path);

    std::shared_ptr<AudioMixer> mixer_;
    // A clip lives as long as one of its players does.
    std::map<std::string, std::weak_ptr<const DecodedClip>> clips_;
};

} // namespace pulcro
