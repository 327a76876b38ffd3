#include "platform/linux/audio/AudioMixer.h"
#include "SoundTestSupport.h"
#include "platform/linux/audio/ClipDecoder.h"
#include "platform/linux/audio/MixerVoice.h"
#include "platform/linux/audio/SdlAudioService.h"
#include "platform/testing/SimulatedPlatform.h"
#include "sound/KeySoundPlayer.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <set>
#include <vector>

// Counts heap allocations so a test can show that playing allocates nothing.
static std::atomic<long> gAllocations{0};
void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace pulcro::testing {
namespace {

// Counts what the mixer's callback produced; outlives the mixer so the total is final.
struct TapCount {
    std::atomic<std::uint64_t> frames{0};
    static void tap(const float*, std::size_t n, void* self) {
        static_cast<TapCount*>(self)->frames.fetch_add(n);
    }
};

// The mixer on SDL's disk driver, writing what it plays to a file read back after closing. The
// output is opened at once and, with no main loop to close it, stays open.
class DiskMixer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath("out.raw").toStdString();
        useAudioDriver("disk", file);
        service = std::make_unique<SdlAudioService>(&ClipDecoder::decode);
        service->holdOutput(true);
        service->mixer().open();
        ASSERT_TRUE(service->mixer().isOpen());
        ASSERT_EQ(service->mixer().driver(), "disk");
        bufferFrames = static_cast<std::size_t>(service->mixer().bufferFrames());
        ASSERT_LE(bufferFrames, 256u);
        service->mixer().setOutputTap(&TapCount::tap, &counted);
    }
    AudioMixer& mixer() { return service->mixer(); }
    std::unique_ptr<AudioPlayer> player(const char* name, const char* ext) {
        auto p = service->createPlayer(shippedSound(name, ext));
        EXPECT_NE(p, nullptr);
        return p;
    }
    void waitForBuffers(std::size_t n) {
        const std::uint64_t target = counted.frames + n * bufferFrames;
        ASSERT_TRUE(waitUntil([&] { return counted.frames >= target; }));
    }
    // Closes the device (every player must be gone) and returns the whole output, interleaved.
    std::vector<float> closeAndRead() {
        service.reset();
        QFile f(QString::fromStdString(file));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        std::vector<float> out(static_cast<std::size_t>(bytes.size()) / sizeof(float));
        std::memcpy(out.data(), bytes.constData(), out.size() * sizeof(float));
        return out;
    }
    // Frames SDL wrote on its own before the first callback (silence while still paused).
    std::size_t leadIn(const std::vector<float>& out) const {
        const std::size_t written = out.size() / 2;
        EXPECT_GE(written, counted.frames.load());
        const std::size_t lead = written - counted.frames.load();
        EXPECT_EQ(lead % bufferFrames, 0u);
        return lead;
    }

    QTemporaryDir dir;
    std::string file;
    TapCount counted; // before the service: the callback may run until the service is gone
    std::unique_ptr<SdlAudioService> service;
    std::size_t bufferFrames = 0;
};

std::size_t firstSound(const std::vector<float>& out) {
    const auto it = std::find_if(out.begin(), out.end(), [](float x) { return x != 0.0f; });
    return static_cast<std::size_t>(it - out.begin()) / 2;
}

float peakOf(const std::vector<float>& v) {
    float p = 0;
    for (float x : v)
        p = std::max(p, std::fabs(x));
    return p;
}

TEST_F(DiskMixer, aClickStartsInTheBufferAfterPlay) {
    auto click = player("keyboard-click", "mp3");
    click->setVolume(1.0f);
    click->prepareToPlay();
    waitForBuffers(8);
    click->rewind();
    const std::uint64_t before = counted.frames;
    click->play();
    const std::uint64_t after = counted.frames;
    EXPECT_TRUE(click->isPlaying());
    ASSERT_TRUE(waitUntil([&] { return !click->isPlaying(); }));
    waitForBuffers(2);
    EXPECT_EQ(mixer().playbacksStarted(), 1u);
    click.reset();

    const std::vector<float> out = closeAndRead();
    const std::size_t lead = leadIn(out);
    const std::size_t onset = firstSound(out);
    ASSERT_LT(onset, out.size() / 2) << "the click never sounded";
    // In the buffer being mixed when play returned, or at the latest in the one after it.
    EXPECT_GE(onset - lead, before);
    EXPECT_LT(onset - lead, after + 2 * bufferFrames);
}

TEST_F(DiskMixer, twelveOverlappingClicksAtFullVolumeNeverExceedFullScale) {
    const auto clip = ClipDecoder::decode(shippedSound("metal-click", "mp3"), mixer().sampleRate());
    ASSERT_TRUE(clip.has_value());
    ASSERT_GT(12 * peakOf(clip->samples), 2.0f); // their plain sum would clip
    std::vector<std::unique_ptr<AudioPlayer>> pool;
    for (int i = 0; i < 12; ++i) {
        pool.push_back(player("metal-click", "mp3"));
        pool.back()->setVolume(1.0f);
    }
    // All at once, then one after another within a few milliseconds.
    for (auto& p : pool)
        p->play();
    ASSERT_TRUE(waitUntil([&] {
        return std::none_of(pool.begin(), pool.end(), [](auto& p) { return p->isPlaying(); });
    }));
    for (auto& p : pool) {
        p->rewind();
        p->play();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(waitUntil([&] {
        return std::none_of(pool.begin(), pool.end(), [](auto& p) { return p->isPlaying(); });
    }));
    EXPECT_EQ(mixer().playbacksStarted(), 24u);
    pool.clear();

    const std::vector<float> out = closeAndRead();
    EXPECT_LE(peakOf(out), 1.0f);
    EXPECT_GT(peakOf(out), 0.5f); // loud, not muted
}

TEST_F(DiskMixer, clicksOfDifferentFilesSoundTogether) {
    auto click = player("keyboard-click", "mp3");
    auto completion = player("level-up", "m4a");
    waitForBuffers(2);
    completion->play();
    click->play();
    ASSERT_TRUE(waitUntil([&] { return mixer().playbacksStarted() == 2; }));
    EXPECT_TRUE(completion->isPlaying()); // the short click did not stop the long one
    ASSERT_TRUE(waitUntil([&] { return !completion->isPlaying() && !click->isPlaying(); }));
}

TEST_F(DiskMixer, playingStatusFollowsPlayStopAndTheEndOfTheClip) {
    auto completion = player("level-up", "m4a");
    EXPECT_FALSE(completion->isPlaying());
    completion->play();
    EXPECT_TRUE(completion->isPlaying());
    completion->stop();
    EXPECT_FALSE(completion->isPlaying());
    completion->rewind();
    completion->play();
    EXPECT_TRUE(completion->isPlaying());
    ASSERT_TRUE(waitUntil([&] { return !completion->isPlaying(); }));
    // Played to the end: a new play starts it again, and it ends again.
    const std::uint64_t started = mixer().playbacksStarted();
    completion->play();
    EXPECT_TRUE(completion->isPlaying());
    ASSERT_TRUE(waitUntil([&] { return !completion->isPlaying(); }));
    EXPECT_EQ(mixer().playbacksStarted(), started + 1);
}

TEST_F(DiskMixer, aPoolOfTwelveHoldsTheDecodedClipOnce) {
    SimulatedPlatform platform;
    platform.resources["Sounds/keyboard-click.mp3"] = shippedSound("keyboard-click", "mp3");
    platform.resources["Sounds/metal-click.mp3"] = shippedSound("metal-click", "mp3");
    platform.resources["Sounds/level-up.m4a"] = shippedSound("level-up", "m4a");
    const int rate = mixer().sampleRate();
    const auto click = ClipDecoder::decode(shippedSound("keyboard-click", "mp3"), rate);
    const auto levelUp = ClipDecoder::decode(shippedSound("level-up", "m4a"), rate);
    ASSERT_TRUE(click && levelUp);
    {
        KeySoundPlayer sounds(*service, platform.resourceLocator());
        sounds.configure(KeySound::keyboardClick, 0.35);
        ASSERT_EQ(sounds.players().size(), 12u);
        ASSERT_NE(sounds.completionPlayer(), nullptr);
        std::set<const DecodedClip*> buffers;
        for (const auto& p : sounds.players())
            buffers.insert(&dynamic_cast<const MixerVoice&>(*p).clip());
        EXPECT_EQ(buffers.size(), 1u);
        EXPECT_EQ(service->decodedBytes(), click->bytes() + levelUp->bytes());

        // A new sound: the old clip goes with its players.
        sounds.configure(KeySound::metalClick, 0.35);
        const auto metal = ClipDecoder::decode(shippedSound("metal-click", "mp3"), rate);
        EXPECT_EQ(service->decodedBytes(), metal->bytes() + levelUp->bytes());
    }
    EXPECT_EQ(service->decodedBytes(), 0u);
}

TEST_F(DiskMixer, whatIsNotAudioGivesNoPlayer) {
    QFile text(dir.filePath("text.mp3"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a sound\n");
    text.close();
    EXPECT_EQ(service->createPlayer(text.fileName().toStdString()), nullptr);
    EXPECT_EQ(service->createPlayer(dir.filePath("absent.m4a").toStdString()), nullptr);
    EXPECT_EQ(service->decodedBytes(), 0u);
}

TEST_F(DiskMixer, playingAllocatesNothing) {
    SimulatedPlatform platform;
    platform.resources["Sounds/keyboard-click.mp3"] = shippedSound("keyboard-click", "mp3");
    platform.resources["Sounds/level-up.m4a"] = shippedSound("level-up", "m4a");
    KeySoundPlayer sounds(*service, platform.resourceLocator());
    sounds.configure(KeySound::keyboardClick, 0.35);
    ASSERT_EQ(sounds.players().size(), 12u);
    AudioPlayer& voice = *sounds.players()[0];

    const long before = gAllocations;
    for (int i = 0; i < 30; ++i)
        sounds.playClick();
    sounds.playCompletion();
    sounds.playCompletion();
    voice.stop();
    voice.rewind();
    voice.setVolume(0.5f);
    voice.play();
    (void)voice.isPlaying();
    EXPECT_EQ(gAllocations - before, 0);
    waitForBuffers(2);
}

// The output's life on SDL's disk driver, with the main loop's timers simulated: the test moves
// their clock while the real callback plays in real time.
class OutputLifetime : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath("out.raw").toStdString();
        useAudioDriver("disk", file);
        service = std::make_unique<SdlAudioService>(&ClipDecoder::decode, &loop.timers());
    }
    AudioMixer& mixer() { return service->mixer(); }
    // Runs the main loop's timers, a little later each time, until the output has closed.
    bool waitForClose() {
        return waitUntil([&] {
            loop.advance(0.02);
            loop.runDueSingleShots();
            return !mixer().isOpen();
        });
    }
    // Lets the main loop's timers run for a while (simulated) and says whether it stayed open.
    bool staysOpenFor(double seconds) {
        for (double t = 0; t < seconds && mixer().isOpen(); t += 0.02) {
            loop.advance(0.02);
            loop.runDueSingleShots();
        }
        return mixer().isOpen();
    }
    std::vector<float> written() const {
        QFile f(QString::fromStdString(file));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        std::vector<float> out(static_cast<std::size_t>(bytes.size()) / sizeof(float));
        std::memcpy(out.data(), bytes.constData(), out.size() * sizeof(float));
        return out;
    }

    SimulatedPlatform loop;
    QTemporaryDir dir;
    std::string file;
    std::unique_ptr<SdlAudioService> service;
};

TEST_F(OutputLifetime, atRestNothingIsOpenEvenWithEveryPlayerLoaded) {
    SimulatedPlatform platform;
    platform.resources["Sounds/keyboard-click.mp3"] = shippedSound("keyboard-click", "mp3");
    platform.resources["Sounds/level-up.m4a"] = shippedSound("level-up", "m4a");
    KeySoundPlayer sounds(*service, platform.resourceLocator());
    sounds.configure(KeySound::keyboardClick, 0.35);
    ASSERT_EQ(sounds.players().size(), 12u);
    ASSERT_NE(sounds.completionPlayer(), nullptr);
    EXPECT_FALSE(mixer().isOpen());
    EXPECT_FALSE(staysOpenFor(1.0));
    EXPECT_EQ(mixer().framesRendered(), 0u);
}

TEST_F(OutputLifetime, heldNothingOpensUntilTheFirstClickAndItClosesAfterTheLinger) {
    SimulatedPlatform platform;
    platform.resources["Sounds/keyboard-click.mp3"] = shippedSound("keyboard-click", "mp3");
    KeySoundPlayer sounds(*service, platform.resourceLocator());
    sounds.configure(KeySound::keyboardClick, 0.35);
    sounds.setClicksExpected(true);
    // A lock with click sounds on, before any press: no stream.
    EXPECT_FALSE(mixer().isOpen());
    EXPECT_FALSE(staysOpenFor(5.0));

    sounds.playClick();
    ASSERT_TRUE(mixer().isOpen());
    EXPECT_EQ(mixer().opens(), 1);
    // The click is over in a few milliseconds; the output lingers for the next one, then goes.
    ASSERT_TRUE(waitUntil([&] { return mixer().playbacksStarted() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return !sounds.players()[0]->isPlaying(); }));
    EXPECT_TRUE(staysOpenFor(AudioMixer::heldLingerSeconds / 2));
    ASSERT_TRUE(waitForClose());
    EXPECT_FALSE(staysOpenFor(5.0));
}

// A sweep of clicks with pauses shorter than the linger plays on one stream; a pause longer than
// it closes the stream, and the next click opens a new one.
TEST_F(OutputLifetime, clicksCloserThanTheLingerShareOneOpening) {
    SimulatedPlatform platform;
    platform.resources["Sounds/keyboard-click.mp3"] = shippedSound("keyboard-click", "mp3");
    KeySoundPlayer sounds(*service, platform.resourceLocator());
    sounds.configure(KeySound::keyboardClick, 0.35);
    sounds.setClicksExpected(true);
    for (int i = 0; i < 6; ++i) {
        sounds.playClick();
        ASSERT_TRUE(waitUntil([&] { return mixer().playbacksStarted() == std::uint64_t(i + 1); }));
        ASSERT_TRUE(staysOpenFor(AudioMixer::heldLingerSeconds / 2)) << "click " << i;
    }
    EXPECT_EQ(mixer().opens(), 1);
    ASSERT_TRUE(waitForClose());
    sounds.playClick();
    EXPECT_TRUE(mixer().isOpen());
    EXPECT_EQ(mixer().opens(), 2);
    ASSERT_TRUE(waitUntil([&] { return mixer().playbacksStarted() == 7; }));
}

// The lock ends during the linger: the output goes as soon as the last sound is over, as at rest.
TEST_F(OutputLifetime, releasedDuringTheLingerItClosesWithoutWaitingItOut) {
    auto click = service->createPlayer(shippedSound("keyboard-click", "mp3"));
    ASSERT_NE(click, nullptr);
    service->holdOutput(true);
    click->play();
    ASSERT_TRUE(waitUntil([&] { return mixer().playbacksStarted() == 1 && !click->isPlaying(); }));
    service->holdOutput(false);
    double waited = 0;
    while (mixer().isOpen() && waited < 5.0) {
        loop.advance(0.02);
        loop.runDueSingleShots();
        waited += 0.02;
    }
    EXPECT_FALSE(mixer().isOpen());
    EXPECT_LT(waited, AudioMixer::heldLingerSeconds);
}

// The last key of a cleaning plays the completion sound and the lock may end in the same
// moment: the output stays open until the sound has been played to its end, then closes.
TEST_F(OutputLifetime, aReleasedOutputClosesOnlyOnceTheLastSoundHasPlayedWhole) {
    const auto clip = ClipDecoder::decode(shippedSound("level-up", "m4a"), mixer().sampleRate());
    ASSERT_TRUE(clip.has_value());
    auto completion = service->createPlayer(shippedSound("level-up", "m4a"));
    ASSERT_NE(completion, nullptr);
    completion->setVolume(1.0f);
    service->holdOutput(true);
    completion->play();
    service->holdOutput(false);
    bool closedWhilePlaying = false;
    ASSERT_TRUE(waitUntil([&] {
        const bool playing = completion->isPlaying();
        loop.advance(0.02);
        loop.runDueSingleShots();
        closedWhilePlaying = closedWhilePlaying || (playing && !mixer().isOpen());
        return !mixer().isOpen();
    }));
    EXPECT_FALSE(closedWhilePlaying);
    EXPECT_FALSE(completion->isPlaying());

    const std::vector<float> out = written();
    const auto audible = [](float x) { return std::fabs(x) > ClipDecoder::silenceThreshold; };
    const auto first = std::find_if(out.begin(), out.end(), audible);
    const auto last = std::find_if(out.rbegin(), out.rend(), audible);
    ASSERT_NE(first, out.end()) << "the completion sound never sounded";
    const std::size_t span = static_cast<std::size_t>(out.rend() - last - (first - out.begin()));
    EXPECT_GE(span / DecodedClip::channels + 2, clip->frames());
}

TEST_F(OutputLifetime, aSoundPlayedWhileNotHeldOpensTheOutputForItselfAlone) {
    auto click = service->createPlayer(shippedSound("keyboard-click", "mp3"));
    ASSERT_NE(click, nullptr);
    click->play();
    EXPECT_TRUE(mixer().isOpen());
    ASSERT_TRUE(waitForClose());
    EXPECT_EQ(mixer().playbacksStarted(), 1u);
    EXPECT_FALSE(click->isPlaying());
}

TEST(AudioMixerFallback, withNoUsableDriverItRunsSilentOnTheDummyOne) {
    useAudioDriver("no-such-driver");
    SdlAudioService service(&ClipDecoder::decode);
    EXPECT_GT(service.mixer().sampleRate(), 0);
    auto click = service.createPlayer(shippedSound("keyboard-click", "mp3"));
    ASSERT_NE(click, nullptr);
    click->play();
    EXPECT_EQ(service.mixer().driver(), "dummy");
    ASSERT_TRUE(waitUntil([&] { return service.mixer().playbacksStarted() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return !click->isPlaying(); }));
}

TEST(AudioMixerFallback, theDefaultOutputOpensWithoutPrintingAnything) {
    // SDL's own choice: a real device where there is one, else (no card, no server) the dummy
    // driver, after ALSA and the sound servers have failed without a word.
    ::unsetenv("SDL_AUDIODRIVER");
    std::string driver;
    const std::string printed = capturedStderr([&] {
        SdlAudioService service(&ClipDecoder::decode);
        auto click = service.createPlayer(shippedSound("keyboard-click", "mp3"));
        ASSERT_NE(click, nullptr);
        click->setVolume(0.0f);
        click->play();
        driver = service.mixer().driver();
        EXPECT_TRUE(waitUntil([&] { return !click->isPlaying(); }));
    });
    EXPECT_FALSE(driver.empty());
    EXPECT_EQ(printed, "") << "driver " << driver;
}

TEST(AudioMixerFallback, theMixerIsOpenedOnceForEveryService) {
    useAudioDriver("dummy");
    SdlAudioService first(&ClipDecoder::decode), second(&ClipDecoder::decode);
    EXPECT_EQ(&first.mixer(), &second.mixer());
}

} // namespace
} // namespace pulcro::testing
