#include "PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace pulcro {

PeakLimiter::PeakLimiter(int sampleRate, float ceiling, float releaseSeconds)
    : ceiling_(ceiling),
      recovery_(1.0f - std::exp(-1.0f / (std::max(releaseSeconds, 1e-4f) *
                                         static_cast<float>(std::max(sampleRate, 1))))) {}

void PeakLimiter::process(float* samples, std::size_t frames) {
    float g = gain_;
    for (std::size_t i = 0; i < frames; ++i) {
        float& left = samples[2 * i];
        float& right = samples[2 * i + 1];
        g += (1.0f - g) * recovery_;
        const float peak = std::max(std::fabs(left), std::fabs(right));
        if (peak * g > ceiling_)
            g = ceiling_ / peak;
        left = std::clamp(left * g, -ceiling_, ceiling_);
        right = std::clamp(right * g, -ceiling_, ceiling_);
    }
    gain_ = g;
}

} // namespace pulcro
