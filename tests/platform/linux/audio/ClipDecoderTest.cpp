/*
 * Decodes the shipped sounds and checks the resulting samples, then feeds the decoder inputs that
 * must yield no clip. One table of clips drives the format checks at two sample rates, covering
 * length, level and trimmed ends. A second test compares decoded clips with each other by a
 * brightness ratio instead of against stored reference audio. The last test writes its bad inputs
 * to a temporary folder and captures stderr, so a failure has to be both empty and silent.
 */
#include "platform/linux/audio/ClipDecoder.h"
#include "SoundTestSupport.h"
#include "sound/KeySound.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace pulcro::testing {
namespace {

struct Clip {
    std::string name;
    std::string extension;
    double minSeconds, maxSeconds; // plausible length once the silent ends are dropped
};

// Every file the program looks up: the four KeySound clips and the completion sound.
std::vector<Clip> shippedClips() {
    std::vector<Clip> clips;
    // The bounds are in seconds, so they hold at either rate: at 48000 Hz, 0.005 to 0.25 means 240
    // to 12000 frames.
    for (KeySound s : kAllKeySounds)
        clips.push_back({resourceName(s), fileExtension(s), 0.005, 0.25});
    clips.push_back({kCompletionResourceName, kCompletionFileExtension, 0.25, 1.5});
    return clips;
}

// Gives 0 for an empty vector. A NaN never replaces the running maximum, because comparing with it
// is false, so finiteness needs its own check.
float peakOf(const std::vector<float>& v) {
    float p = 0;
    for (float x : v)
        p = std::max(p, std::fabs(x));
    return p;
}

TEST(ClipDecoder, everyShippedClipDecodesToStereoAtTheAskedRate) {
    for (const Clip& clip : shippedClips()) {
        for (int rate : {48000, 44100}) {
            SCOPED_TRACE(clip.name + "." + clip.extension + " at " + std::to_string(rate));
            const auto decoded = ClipDecoder::decode(shippedSound(clip.name, clip.extension), rate);
            ASSERT_TRUE(decoded.has_value());
            EXPECT_EQ(decoded->sampleRate, rate);
            EXPECT_EQ(DecodedClip::channels, 2);
            // Samples are interleaved left and right, so an odd count would mean half a frame.
            ASSERT_EQ(decoded->samples.size() % 2, 0u);
            const double seconds = static_cast<double>(decoded->frames()) / rate;
            EXPECT_GE(seconds, clip.minSeconds);
            EXPECT_LE(seconds, clip.maxSeconds);
            EXPECT_TRUE(std::all_of(decoded->samples.begin(), decoded->samples.end(),
                                    [](float x) { return std::isfinite(x); }));
            const float peak = peakOf(decoded->samples);
            EXPECT_GT(peak, 0.1f);
            // Lossy audio decoded to float can overshoot full scale slightly, hence a ceiling just
            // above 1.
            EXPECT_LT(peak, 1.05f);
            // The silent ends are gone: the clip starts and stops with sound.
            const auto& s = decoded->samples;
            // A frame counts as sound when either channel is above the threshold, so the louder of
            // the two is compared.
            EXPECT_GT(std::max(std::fabs(s[0]), std::fabs(s[1])), ClipDecoder::silenceThreshold);
            EXPECT_GT(std::max(std::fabs(s[s.size() - 2]), std::fabs(s.back())),
                      ClipDecoder::silenceThreshold);
        }
    }
}

TEST(ClipDecoder, theTwoClickFamiliesSoundDifferent) {
    // The metallic clicks carry much more of their energy above 2 kHz than the plastic ones:
    // compare the share of energy in the first difference (a crude high-pass).
    const auto brightness = [](const std::string& name, const std::string& ext) {
        const auto c = ClipDecoder::decode(shippedSound(name, ext), 48000);
        EXPECT_TRUE(c.has_value());
        // ASSERT macros cannot be used in a lambda that returns a value, so a failed decode is
        // recorded above and yields 0.
        if (!c)
            return 0.0;
        double all = 0, high = 0;
        // Reads the left channel only, starting at the second frame so that i - 2 exists. A steady
        // 0.5, 0.5 adds nothing to high, while 0.5, -0.5 adds 1 against 0.25 in all, a ratio of 4.
        for (std::size_t i = 2; i < c->samples.size(); i += 2) {
            const double x = c->samples[i], d = x - c->samples[i - 2];
            all += x * x;
            high += d * d;
        }
        return high / all;
    };
    const double plastic = brightness("keyboard-click", "mp3");
    const double plastic2 = brightness("click-teclado", "m4a");
    const double metal = brightness("metal-click", "mp3");
    const double metal2 = brightness("click-metalico", "m4a");
    // The duller metallic clip must still be more than twice as bright as the brighter plastic
    // one.
    EXPECT_GT(std::min(metal, metal2), 2 * std::max(plastic, plastic2));
}

TEST(ClipDecoder, anythingButAudioFailsCleanlyAndQuietly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName().toStdString();
    };
    QByteArray noise(4096, '\0');
    // The fixed seed gives the same bytes on every run; unsigned arithmetic wraps, and the top
    // byte is the best mixed.
    std::uint32_t seed = 12345;
    for (char& byte : noise) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<char>(seed >> 24);
    }
    QFile real(QString::fromStdString(shippedSound("level-up", "m4a")));
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    const QByteArray headerOnly = real.read(64);

    struct Row {
        const char* name;
        std::string path;
        int rate;
    };
    // The files are written while this table is built, before stderr is captured. The last row
    // names a good clip, so only its zero rate can make it fail.
    const Row rows[] = {
        {"missing", dir.filePath("absent.mp3").toStdString(), 48000},
        {"empty", write("empty.mp3", {}), 48000},
        {"text", write("notes.m4a", "These are not the sounds you are looking for.\n"), 48000},
        {"random bytes", write("noise.mp3", noise), 48000},
        {"png header", write("image.mp3", QByteArray::fromHex("89504e470d0a1a0a0000000d49484452")),
         48000},
        {"cut after the header", write("cut.m4a", headerOnly), 48000},
        {"a folder", dir.path().toStdString(), 48000},
        {"a network address", "http://127.0.0.1:9/keyboard-click.mp3", 48000},
        {"no rate", shippedSound("keyboard-click", "mp3"), 0},
    };
    const std::string printed = capturedStderr([&] {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            EXPECT_FALSE(ClipDecoder::decode(row.path, row.rate).has_value());
        }
        // Tiny mp3s make the probe complain unless the libraries are told to be quiet.
        EXPECT_TRUE(ClipDecoder::decode(shippedSound("keyboard-click", "mp3"), 48000));
    });
    EXPECT_EQ(printed, "");
}

} // namespace
} // namespace pulcro::testing
