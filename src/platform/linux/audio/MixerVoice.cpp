#include "MixerVoice.h"

#include "AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace pulcro {

static_assert(std::atomic<float>::is_always_lock_free);
static_assert(std::atomic<std::uint32_t>::is_always_lock_free);

MixerVoice::MixerVoice(std::shared_ptr<AudioMixer> mixer, std::shared_ptr<const DecodedClip> clip)
    : mixer_(std::move(mixer)), clip_(std::move(clip)), samples_(clip_->samples.data()),
      frames_(clip_->frames()) {
    mixer_->add(*this);
}

MixerVoice::~MixerVoice() {
    mixer_->remove(*this);
}

void MixerVoice::setVolume(float volume) {
    // NaN goes to silence, like anything at or below 0.
    const float v = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
    gain_.store(v, std::memory_order_relaxed);
}

bool MixerVoice::isPlaying() const {
    return running_.load(std::memory_order_relaxed) &&
           finishedSerial_.load(std::memory_order_acquire) !=
               playSerial_.load(std::memory_order_relaxed);
}

void MixerVoice::stop() {
    running_.store(false, std::memory_order_release);
}

void MixerVoice::rewind() {
    rewindSerial_.fetch_add(1, std::memory_order_release);
}

void MixerVoice::play() {
    mixer_->willPlay();
    running_.store(true, std::memory_order_relaxed);
    playSerial_.fetch_add(1, std::memory_order_release);
}

bool MixerVoice::mixInto(float* out, std::size_t frames) {
    // The play serial is read first: a request seen there brings every store made before it.
    const std::uint32_t serial = playSerial_.load(std::memory_order_acquire);
    const std::uint32_t rewind = rewindSerial_.load(std::memory_order_acquire);
    if (rewind != seenRewind_) {
        seenRewind_ = rewind;
        position_ = 0;
    }
    if (!running_.load(std::memory_order_acquire) || serial == finished_)
        return false;
    const bool began = serial != seenPlay_;
    seenPlay_ = serial;

    const float gain = gain_.load(std::memory_order_relaxed);
    const std::size_t n = std::min(frames, frames_ - position_);
    const float* in = samples_ + position_ * DecodedClip::channels;
    for (std::size_t i = 0; i < n * DecodedClip::channels; ++i)
        out[i] += in[i] * gain;
    position_ += n;
    if (position_ >= frames_) {
        position_ = 0;
        finished_ = serial;
        finishedSerial_.store(serial, std::memory_order_release);
    }
    return began;
}

} // namespace pulcro
