#pragma once

#include "DecodedClip.h"
#include "platform/Audio.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace pulcro {

class AudioMixer;

// One player of a decoded clip, mixed by the AudioMixer. It shares the clip with every other
// player of the file and keeps only its own position, volume and playing state. The main thread
// posts requests through atomics (no lock, no allocation); the audio callback owns the position
// and reports when a playback ends.
class MixerVoice final : public AudioPlayer {
public:
    MixerVoice(std::shared_ptr<AudioMixer> mixer, std::shared_ptr<const DecodedClip> clip);
    ~MixerVoice() override;
    MixerVoice(const MixerVoice&) = delete;
    MixerVoice& operator=(const MixerVoice&) = delete;

    void setVolume(float volume) override;
    void prepareToPlay() override {}
    bool isPlaying() const override;
    void stop() override;
    void rewind() override;
    void play() override;

    float volume() const { return gain_.load(std::memory_order_relaxed); }
    const DecodedClip& clip() const { return *clip_; }

    // Audio callback: adds this voice's next frames to out; true when a playback began here.
    bool mixInto(float* out, std::size_t frames);

private:
    std::shared_ptr<AudioMixer> mixer_;
    std::shared_ptr<const DecodedClip> clip_;
    const float* samples_;
    std::size_t frames_;

    // Written by the main thread. Each play and each rewind takes a new serial, so requests
    // made between two callbacks all take effect and none is lost.
    std::atomic<float> gain_{1.0f};
    std::atomic<bool> running_{false};
    std::atomic<std::uint32_t> playSerial_{0};
    std::atomic<std::uint32_t> rewindSerial_{0};
    // Written by the callback: the play serial whose playback reached the end.
    std::atomic<std::uint32_t> finishedSerial_{0};

    // Callback only.
    std::size_t position_ = 0;
    std::uint32_t seenRewind_ = 0;
    std::uint32_t seenPlay_ = 0;
    std::uint32_t finished_ = 0;
};

} // namespace pulcro
