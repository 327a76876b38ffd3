#include "platform/linux/audio/PeakLimiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace pulcro {
namespace {

constexpr int kRate = 48000;

// A decaying noise-like burst of n frames at peak amplitude a, starting at offset.
void addBurst(std::vector<float>& stereo, std::size_t offset, std::size_t n, float a) {
    for (std::size_t i = 0; i < n && offset + i < stereo.size() / 2; ++i) {
        const float t = static_cast<float>(i);
        const float env = a * std::exp(-t / static_cast<float>(n / 4));
        const float s = env * std::sin(0.7f * t + 0.3f * std::sin(0.05f * t));
        stereo[2 * (offset + i)] += s;
        stereo[2 * (offset + i) + 1] += s;
    }
}

float peakOf(const std::vector<float>& v) {
    float p = 0;
    for (float x : v)
        p = std::max(p, std::fabs(x));
    return p;
}

TEST(PeakLimiter, signalBelowTheCeilingPassesUnchanged) {
    std::vector<float> v(2 * 4800, 0.0f);
    addBurst(v, 100, 2000, 0.6f);
    const std::vector<float> original = v;
    PeakLimiter limiter(kRate);
    limiter.process(v.data(), v.size() / 2);
    EXPECT_EQ(v, original);
    EXPECT_EQ(limiter.gain(), 1.0f);
}

TEST(PeakLimiter, twelveOverlappingVoicesNeverExceedTheCeiling) {
    struct Row {
        const char* name;
        std::size_t spacing; // frames between voice starts
    };
    for (const Row row : {Row{"together", 0}, Row{"one apart", 1}, Row{"staggered", 37},
                          Row{"a quarter buffer apart", 64}}) {
        SCOPED_TRACE(row.name);
        std::vector<float> v(2 * 9600, 0.0f);
        for (std::size_t voice = 0; voice < 12; ++voice)
            addBurst(v, 50 + voice * row.spacing, 1500, 0.9f);
        ASSERT_GT(peakOf(v), 1.2f); // the plain sum would clip
        PeakLimiter limiter(kRate);
        // In callback-sized pieces, as the mixer feeds it.
        for (std::size_t f = 0; f < v.size() / 2; f += 256)
            limiter.process(v.data() + 2 * f, std::min<std::size_t>(256, v.size() / 2 - f));
        EXPECT_LE(peakOf(v), limiter.ceiling());
        EXPECT_LE(peakOf(v), 1.0f);
        EXPECT_GT(peakOf(v), 0.9f * limiter.ceiling()); // limited, not muted
    }
}

TEST(PeakLimiter, gainRecoversAfterAPeak) {
    std::vector<float> quiet(2 * kRate, 0.0f); // one second
    addBurst(quiet, kRate / 2, 2000, 0.5f);    // a quiet voice half a second in
    std::vector<float> v = quiet;
    addBurst(v, 0, 480, 8.0f); // after a very loud one
    PeakLimiter limiter(kRate);
    limiter.process(v.data(), v.size() / 2);
    EXPECT_GT(limiter.gain(), 0.999f);
    for (std::size_t i = kRate / 2; i < v.size() / 2; ++i)
        ASSERT_NEAR(v[2 * i], quiet[2 * i], 1e-3f) << "frame " << i;
}

} // namespace
} // namespace pulcro
