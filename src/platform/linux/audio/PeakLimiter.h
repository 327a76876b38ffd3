#pragma once

#include <cstddef>

namespace pulcro {

// Keeps interleaved stereo at or below a ceiling: the gain drops at once to meet a peak and
// recovers smoothly afterwards, so any number of overlapping voices never clips. Audio thread.
class PeakLimiter {
public:
    static constexpr float defaultCeiling = 0.98f;
    static constexpr float defaultReleaseSeconds = 0.05f;

    explicit PeakLimiter(int sampleRate = 48000, float ceiling = defaultCeiling,
                         float releaseSeconds = defaultReleaseSeconds);

    void process(float* interleavedStereo, std::size_t frames);
    // The gain applied to the last frame (1 when nothing was limited).
    float gain() const { return gain_; }
    float ceiling() const { return ceiling_; }

private:
    float ceiling_;
    float recovery_; // share of the distance to unity gain regained per frame
    float gain_ = 1.0f;
};

} // namespace pulcro
