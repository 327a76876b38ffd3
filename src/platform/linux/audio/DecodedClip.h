#pragma once

#include <cstddef>
#include <vector>

namespace pulcro {

// A whole clip as interleaved float32 stereo at one sample rate. Immutable once made; every
// player of the file reads the same one.
struct DecodedClip {
    static constexpr int channels = 2;

    int sampleRate = 0;
    std::vector<float> samples;

    std::size_t frames() const { return samples.size() / channels; }
    std::size_t bytes() const { return samples.capacity() * sizeof(float); }
};

} // namespace pulcro
