#include "../engine/EngineFixture.h"
#include "../platform/linux/audio/SoundTestSupport.h"
#include "platform/linux/audio/AudioMixer.h"
#include "platform/linux/audio/ClipDecoder.h"
#include "platform/linux/audio/SdlAudioService.h"
#include "sound/KeySound.h"

namespace pulcro::testing {
namespace {

// The simulated platform with the real audio service in place of its recording one.
class RealAudioPlatform final : public Platform {
public:
    RealAudioPlatform(SimulatedPlatform& simulated, AudioService& audio)
        : sim_(simulated), audio_(audio) {}
    InputTapService& inputTap() override { return sim_.inputTap(); }
    InputAccess& inputAccess() override { return sim_.inputAccess(); }
    LockModes& lockModes() override { return sim_.lockModes(); }
    FnKeyMode& fnKeyMode() override { return sim_.fnKeyMode(); }
    KeyboardHardware& keyboardHardware() override { return sim_.keyboardHardware(); }
    CapsLock& capsLock() override { return sim_.capsLock(); }
    LightLevel& displayBrightness() override { return sim_.displayBrightness(); }
    LightLevel& keyboardBacklight() override { return sim_.keyboardBacklight(); }
    PointingDevices& pointingDevices() override { return sim_.pointingDevices(); }
    SessionEvents& sessionEvents() override { return sim_.sessionEvents(); }
    Inhibitors& inhibitors() override { return sim_.inhibitors(); }
    Workspace& workspace() override { return sim_.workspace(); }
    AudioService& audio() override { return audio_; }
    ResourceLocator& resourceLocator() override { return sim_.resourceLocator(); }
    Clock& clock() override { return sim_.clock(); }
    MainQueue& mainQueue() override { return sim_.mainQueue(); }
    Timers& timers() override { return sim_.timers(); }
    UpdateFramework& updateFramework() override { return sim_.updateFramework(); }

private:
    SimulatedPlatform& sim_;
    AudioService& audio_;
};

// An engine on the simulated platform that plays the shipped clips through the real mixer
// (SDL's dummy driver: real timing, no sound card needed).
class EngineSound : public EngineFixture {
protected:
    void SetUp() override {
        useAudioDriver("dummy");
        EngineFixture::SetUp();
        for (KeySound s : kAllKeySounds) {
            platform.resources[std::string("Sounds/") + resourceName(s) + "." + fileExtension(s)] =
                shippedSound(resourceName(s), fileExtension(s));
        }
        platform.resources["Sounds/level-up.m4a"] = shippedSound("level-up", "m4a");
        audio = std::make_unique<SdlAudioService>([this](const std::string& path, int rate) {
            decoded.push_back(path);
            return ClipDecoder::decode(path, rate);
        });
        real = std::make_unique<RealAudioPlatform>(platform, *audio);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        real.reset();
        audio.reset();
    }
    KeyboardBlocker& makeLocked(bool soundOn) {
        settings->writeBool(settings::keySoundEnabled, soundOn);
        engine = std::make_unique<KeyboardBlocker>(*real, *settings);
        engine->lock();
        EXPECT_TRUE(engine->isLocked());
        return *engine;
    }
    AudioMixer& mixer() { return audio->mixer(); }
    // Lets the callback run a few buffers, so that anything asked of it has had its chance (a
    // closed output runs none, and nothing can sound there).
    void settle() {
        if (!mixer().isOpen())
            return;
        const std::uint64_t target = mixer().framesRendered() + 6 * mixer().bufferFrames();
        ASSERT_TRUE(waitUntil([&] { return mixer().framesRendered() >= target; }));
    }

    std::unique_ptr<SdlAudioService> audio;
    std::unique_ptr<RealAudioPlatform> real;
    // The files the service asked its source for, in order.
    std::vector<std::string> decoded;
};

TEST_F(EngineSound, soundOnAKeyDownWhileLockedPlaysOneClick) {
    KeyboardBlocker& e = makeLocked(true);
    ASSERT_EQ(EngineProbe(e).keySoundPlayer().players().size(), 12u);
    ASSERT_NE(EngineProbe(e).keySoundPlayer().completionPlayer(), nullptr);
    press(KEY_A); // "A"
    ASSERT_TRUE(waitUntil([&] { return mixer().playbacksStarted() >= 1; }));
    settle();
    EXPECT_EQ(mixer().playbacksStarted(), 1u);
    EXPECT_EQ(EngineProbe(e).keySoundPlayer().currentIndex(), 1u);
}

TEST_F(EngineSound, flagsChangedPlaysNothing) {
    KeyboardBlocker& e = makeLocked(true);
    inject(InputEvent::modifier(KEY_LEFTSHIFT));
    settle();
    EXPECT_EQ(mixer().playbacksStarted(), 0u);
    EXPECT_EQ(EngineProbe(e).keySoundPlayer().currentIndex(), 0u);
}

TEST_F(EngineSound, completionPlaysOnceEvenWithSoundOff) {
    KeyboardBlocker& e = makeLocked(false);
    KeyCodeSet allButOne = e.requiredKeys();
    const KeyCode last = allButOne.toVector().back();
    allButOne.erase(last);
    e.setCleanedKeys(allButOne);
    settle();
    ASSERT_EQ(mixer().playbacksStarted(), 0u);

    press(last);
    ASSERT_TRUE(waitUntil([&] { return mixer().playbacksStarted() >= 1; }));
    EXPECT_TRUE(EngineProbe(e).keySoundPlayer().completionPlayer()->isPlaying());
    press(last); // already complete
    press(KEY_A);
    settle();
    EXPECT_EQ(mixer().playbacksStarted(), 1u);
    EXPECT_EQ(EngineProbe(e).keySoundPlayer().currentIndex(), 0u); // no click was played
}

// A start reads no clip; the lock loads the completion, which then sounds at once when the
// cleaning completes, without a read at that moment.
TEST_F(EngineSound, aStartReadsNoClipAndTheCompletionStillPlaysInTheLock) {
    settings->writeBool(settings::keySoundEnabled, false);
    engine = std::make_unique<KeyboardBlocker>(*real, *settings);
    EXPECT_TRUE(decoded.empty());
    EXPECT_EQ(audio->decodedBytes(), 0u);
    EXPECT_EQ(EngineProbe(*engine).keySoundPlayer().completionPlayer(), nullptr);

    engine->lock();
    ASSERT_TRUE(engine->isLocked());
    ASSERT_NE(EngineProbe(*engine).keySoundPlayer().completionPlayer(), nullptr);
    EXPECT_NE(std::find(decoded.begin(), decoded.end(), platform.resources["Sounds/level-up.m4a"]),
              decoded.end());
    const std::size_t readsAtLock = decoded.size();

    KeyCodeSet allButOne = engine->requiredKeys();
    const KeyCode last = allButOne.toVector().back();
    allButOne.erase(last);
    engine->setCleanedKeys(allButOne);
    press(last);
    EXPECT_TRUE(EngineProbe(*engine).keySoundPlayer().completionPlayer()->isPlaying());
    ASSERT_TRUE(waitUntil([&] { return mixer().playbacksStarted() >= 1; }));
    EXPECT_EQ(decoded.size(), readsAtLock);
}

} // namespace
} // namespace pulcro::testing
