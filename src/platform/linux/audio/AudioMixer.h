#pragma once

#include "PeakLimiter.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pulcro {

class MixerVoice;

// The process's one audio output: an SDL2 device opened once, whose callback adds up every live
// voice and passes the sum through a peak limiter. When no device opens (no sound card, no
// sound server) it runs on SDL's dummy driver and stays silent; it never fails.
class AudioMixer {
public:
    static constexpr int preferredSampleRate = 48000;
    static constexpr int preferredBufferFrames = 256;

    // The open mixer, opened on first use and closed when the last holder lets go. Main thread.
    static std::shared_ptr<AudioMixer> shared();

    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int sampleRate() const { return sampleRate_; }
    // Frames per callback.
    int bufferFrames() const { return bufferFrames_; }
    // The SDL driver in use ("pulseaudio", "alsa", "dummy", ...); empty without any device.
    const std::string& driver() const { return driver_; }

    // Adds or removes a voice. Main thread, at player creation and destruction only: it holds
    // the device lock for the length of one list edit.
    void add(MixerVoice& voice);
    void remove(MixerVoice& voice);

    // Called from the callback with every mixed buffer, after limiting; for measurements.
    using OutputTap = void (*)(const float* samples, std::size_t frames, void* context);
    void setOutputTap(OutputTap tap, void* context);

    // Playbacks the callback has begun, and frames it has produced, since the mixer opened.
    std::uint64_t playbacksStarted() const { return started_.load(std::memory_order_acquire); }
    std::uint64_t framesRendered() const { return rendered_.load(std::memory_order_acquire); }

private:
    AudioMixer();
    bool openDevice();
    static void callback(void* self, std::uint8_t* stream, int length);
    void render(float* out, std::size_t frames);

    std::uint32_t device_ = 0;
    bool driverLoaded_ = false;
    int sampleRate_ = preferredSampleRate;
    int bufferFrames_ = preferredBufferFrames;
    std::string driver_;

    // Touched by the callback; changed only under the device lock.
    std::vector<MixerVoice*> voices_;
    PeakLimiter limiter_;
    OutputTap tap_ = nullptr;
    void* tapContext_ = nullptr;

    std::atomic<std::uint64_t> started_{0};
    std::atomic<std::uint64_t> rendered_{0};
};

} // namespace pulcro
