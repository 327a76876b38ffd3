#pragma once

#include "PeakLimiter.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pulcro {

class MixerVoice;
class SdlLibrary;

// The process's one audio output: an SDL2 device whose callback adds up every live voice and
// passes the sum through a peak limiter. The device is open only while sounds play: a sound opens
// it, and it closes once quiet, after a short linger while held (a lock with click sounds on:
// one stream for a run of clicks) and at once otherwise. An open device keeps the sound server's
// stream and SDL's thread busy even in silence, so it is closed, not paused. When no device opens
// (no sound card, no sound server) it runs on SDL's dummy driver and stays silent, and without
// SDL2 at all it opens nothing; it never fails.
class AudioMixer {
public:
    // Clips are decoded at this rate whatever the device runs at (SDL converts), so that they
    // can be made while the device is closed.
    static constexpr int clipRate = 48000;
    static constexpr int preferredBufferFrames = 256;
    // How long a released output stays open after the last voice has finished: what the device
    // still holds in its buffers is heard whole.
    static constexpr double closeDelaySeconds = 0.25;
    // How long a held output stays open after the last sound: the clicks of one sweep play on one
    // stream, each within one period, and a lock at rest holds none.
    static constexpr double heldLingerSeconds = 2.0;

    // The process's mixer, made on first use and gone when the last holder lets go. Main thread.
    static std::shared_ptr<AudioMixer> shared();

    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Runs work on the main loop after a delay; the mixer closes a released device through it.
    // Without one, a device once opened stays open until the mixer goes.
    using Scheduler = std::function<void(double delaySeconds, std::function<void()> work)>;
    void setScheduler(Scheduler scheduler);

    // Main thread. While held, an open device lingers heldLingerSeconds after the last sound
    // instead of closeDelaySeconds; holding opens nothing.
    void hold(bool held);
    // Main thread, from a voice's play(): opens the device if it is closed and closes it again
    // once every voice has been quiet for the linger.
    void willPlay();
    // Main thread: opens the device now (measurements, tests that play into an open device).
    void open();
    bool isOpen() const { return device_ != 0; }
    // Times the device has been opened since the mixer was made.
    int opens() const { return opens_; }

    int sampleRate() const { return clipRate; }
    // Frames per callback of the open device (the preferred size while closed).
    int bufferFrames() const { return bufferFrames_; }
    // The SDL driver of the open device ("pulseaudio", "alsa", "dummy", ...); the last one used
    // while closed, empty before the first open.
    const std::string& driver() const { return driver_; }

    // Adds or removes a voice. Main thread, at player creation and destruction only: it holds
    // the device lock for the length of one list edit.
    void add(MixerVoice& voice);
    void remove(MixerVoice& voice);

    // Called from the callback with every mixed buffer, after limiting; for measurements.
    using OutputTap = void (*)(const float* samples, std::size_t frames, void* context);
    void setOutputTap(OutputTap tap, void* context);

    // Playbacks the callback has begun, and frames it has produced, since the mixer was made.
    std::uint64_t playbacksStarted() const { return started_.load(std::memory_order_acquire); }
    std::uint64_t framesRendered() const { return rendered_.load(std::memory_order_acquire); }

private:
    AudioMixer();
    bool openDevice();
    void close();
    // Closes the device once no voice has played for the linger (held or released).
    void scheduleIdleCheck();
    void idleCheck();
    bool anyVoicePlaying() const;
    static void callback(void* self, std::uint8_t* stream, int length);
    void render(float* out, std::size_t frames);

    std::weak_ptr<AudioMixer> self_;
    Scheduler scheduler_;
    bool held_ = false;
    bool checkScheduled_ = false;
    // A sound was played since the last idle check.
    bool playedSinceCheck_ = false;
    // Idle checks in a row that found every voice finished and nothing played.
    int quietChecks_ = 0;
    int opens_ = 0;

    // Loaded with the first device (or the first hold); null before, and when SDL is missing.
    const SdlLibrary* sdl_ = nullptr;
    std::uint32_t device_ = 0;
    bool driverLoaded_ = false;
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
