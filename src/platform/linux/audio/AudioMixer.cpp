#include "AudioMixer.h"

#include "MixerVoice.h"

#include "SdlLibrary.h"

#include <algorithm>
#include <mutex>

namespace pulcro {

std::shared_ptr<AudioMixer> AudioMixer::shared() {
    static std::mutex mutex;
    static std::weak_ptr<AudioMixer> current;
    std::lock_guard lock(mutex);
    auto mixer = current.lock();
    if (!mixer) {
        mixer.reset(new AudioMixer());
        mixer->self_ = mixer;
        current = mixer;
    }
    return mixer;
}

AudioMixer::AudioMixer() : limiter_(clipRate) {
    voices_.reserve(32);
}

AudioMixer::~AudioMixer() {
    close();
}

void AudioMixer::setScheduler(Scheduler scheduler) {
    scheduler_ = std::move(scheduler);
}

void AudioMixer::hold(bool held) {
    held_ = held;
    // Clicks are coming: SDL is loaded now, so that the first one does not wait for it.
    if (held)
        sdl_ = SdlLibrary::get();
    if (device_)
        scheduleIdleCheck();
}

void AudioMixer::willPlay() {
    open();
    playedSinceCheck_ = true;
    scheduleIdleCheck();
}

void AudioMixer::open() {
    if (device_)
        return;
    sdl_ = SdlLibrary::get();
    if (!sdl_)
        return;
    // SDL's own choice (or SDL_AUDIODRIVER), then the dummy driver, which always opens. The
    // driver is loaded for the device's life only: a loaded sound-server driver keeps its own
    // connection and thread.
    for (const char* driver : {static_cast<const char*>(nullptr), "dummy"}) {
        driverLoaded_ = sdl_->audioInit(driver) == 0;
        if (driverLoaded_ && openDevice())
            return;
        if (driverLoaded_)
            sdl_->audioQuit();
        driverLoaded_ = false;
    }
}

bool AudioMixer::openDevice() {
    SDL_AudioSpec wanted{};
    wanted.freq = clipRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = DecodedClip::channels;
    wanted.samples = preferredBufferFrames;
    wanted.callback = &AudioMixer::callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // Rate, format and channels stay the clips' (SDL converts if the device differs); the
    // buffer may follow the device.
    device_ = sdl_->openAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (!device_)
        return false;
    ++opens_;
    bufferFrames_ = obtained.samples;
    limiter_ = PeakLimiter(clipRate);
    if (const char* name = sdl_->currentAudioDriver())
        driver_ = name;
    sdl_->pauseAudioDevice(device_, 0);
    return true;
}

void AudioMixer::close() {
    if (device_)
        sdl_->closeAudioDevice(device_);
    device_ = 0;
    if (driverLoaded_)
        sdl_->audioQuit();
    driverLoaded_ = false;
    quietChecks_ = 0;
    playedSinceCheck_ = false;
}

namespace {
// A few checks per linger: the device closes after between (n-1)/n and all of the linger's
// silence, and a lock at rest wakes the main loop only during the linger after a sound.
constexpr int checksPerLinger(bool held) {
    return held ? 4 : 2;
}
} // namespace

void AudioMixer::scheduleIdleCheck() {
    if (checkScheduled_ || !scheduler_)
        return;
    checkScheduled_ = true;
    const double linger = held_ ? heldLingerSeconds : closeDelaySeconds;
    std::weak_ptr<AudioMixer> weak = self_;
    scheduler_(linger / checksPerLinger(held_), [weak] {
        if (auto mixer = weak.lock())
            mixer->idleCheck();
    });
}

void AudioMixer::idleCheck() {
    checkScheduled_ = false;
    if (!device_)
        return;
    const bool quiet = !playedSinceCheck_ && !anyVoicePlaying();
    playedSinceCheck_ = false;
    quietChecks_ = quiet ? quietChecks_ + 1 : 0;
    if (quietChecks_ >= checksPerLinger(held_)) {
        close();
        return;
    }
    scheduleIdleCheck();
}

bool AudioMixer::anyVoicePlaying() const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [](const MixerVoice* v) { return v->isPlaying(); });
}

void AudioMixer::add(MixerVoice& voice) {
    if (device_)
        sdl_->lockAudioDevice(device_);
    voices_.push_back(&voice);
    if (device_)
        sdl_->unlockAudioDevice(device_);
}

void AudioMixer::remove(MixerVoice& voice) {
    if (device_)
        sdl_->lockAudioDevice(device_);
    voices_.erase(std::remove(voices_.begin(), voices_.end(), &voice), voices_.end());
    if (device_)
        sdl_->unlockAudioDevice(device_);
}

void AudioMixer::setOutputTap(OutputTap tap, void* context) {
    if (device_)
        sdl_->lockAudioDevice(device_);
    tap_ = tap;
    tapContext_ = context;
    if (device_)
        sdl_->unlockAudioDevice(device_);
}

void AudioMixer::callback(void* self, std::uint8_t* stream, int length) {
    const auto frames = static_cast<std::size_t>(length) / (sizeof(float) * DecodedClip::channels);
    static_cast<AudioMixer*>(self)->render(reinterpret_cast<float*>(stream), frames);
}

void AudioMixer::render(float* out, std::size_t frames) {
    std::fill_n(out, frames * DecodedClip::channels, 0.0f);
    std::uint64_t began = 0;
    for (MixerVoice* voice : voices_)
        began += voice->mixInto(out, frames) ? 1 : 0;
    limiter_.process(out, frames);
    if (began)
        started_.fetch_add(began, std::memory_order_release);
    rendered_.fetch_add(frames, std::memory_order_release);
    if (tap_)
        tap_(out, frames, tapContext_);
}

} // namespace pulcro
