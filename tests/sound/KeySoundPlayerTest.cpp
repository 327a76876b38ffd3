#include "sound/KeySoundPlayer.h"
#include "RecordingAudio.h"
#include "platform/testing/SimulatedPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace pulcro::testing {
namespace {

const std::string kClick = "/snd/keyboard-click.mp3";
const std::string kMetal = "/snd/metal-click.mp3";
const std::string kLevelUp = "/snd/level-up.m4a";

// A KeySoundPlayer on a recording audio service, resources looked up in the simulated resource
// locator.
class Pool : public ::testing::Test {
protected:
    void installSounds() {
        platform.resources["Sounds/keyboard-click.mp3"] = kClick;
        platform.resources["Sounds/metal-click.mp3"] = kMetal;
        platform.resources["Sounds/level-up.m4a"] = kLevelUp;
    }
    const RecordingAudio::Player& poolPlayer(std::size_t i) const {
        return RecordingAudio::of(player.players().at(i).get());
    }
    std::vector<int> poolIds() const {
        std::vector<int> ids;
        for (const auto& p : player.players())
            ids.push_back(RecordingAudio::of(p.get()).id);
        return ids;
    }
    const RecordingAudio::Player& completion() const {
        return RecordingAudio::of(player.completionPlayer());
    }
    // The log since the last call.
    std::vector<std::string> takeLog() {
        std::vector<std::string> out;
        out.swap(audio.log);
        return out;
    }

    SimulatedPlatform platform;
    RecordingAudio audio;
    KeySoundPlayer player{audio, platform.resourceLocator()};
};

TEST_F(Pool, firstConfigureLoadsTwelvePreparedClicksAndTheCompletion) {
    EXPECT_EQ(KeySoundPlayer::poolSize, 12);
    EXPECT_TRUE(player.players().empty());
    EXPECT_EQ(player.currentIndex(), 0u);
    EXPECT_EQ(player.currentSound(), std::nullopt);
    EXPECT_EQ(player.volume(), 0.35f);
    EXPECT_EQ(player.completionPlayer(), nullptr);

    installSounds();
    player.configure(KeySound::keyboardClick, 0.5);
    ASSERT_EQ(player.players().size(), 12u);
    EXPECT_EQ(audio.live[kClick], 12);
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(poolPlayer(i).path, kClick);
        EXPECT_TRUE(poolPlayer(i).prepared);
        EXPECT_FALSE(poolPlayer(i).playing);
        EXPECT_EQ(poolPlayer(i).volume, 0.5f);
    }
    ASSERT_NE(player.completionPlayer(), nullptr);
    EXPECT_EQ(completion().path, kLevelUp);
    EXPECT_TRUE(completion().prepared);
    EXPECT_EQ(completion().volume, 0.5f);
    EXPECT_EQ(player.currentSound(), KeySound::keyboardClick);
    EXPECT_EQ(player.currentIndex(), 0u);
    // Nothing sounds until asked.
    for (const auto& call : audio.log)
        EXPECT_EQ(call.find("play"), std::string::npos) << call;
}

TEST_F(Pool, sameSoundWithNewVolumeKeepsPlayersAndRotation) {
    installSounds();
    player.configure(KeySound::keyboardClick, 0.35);
    const std::vector<int> before = poolIds();
    for (int i = 0; i < 3; ++i)
        player.playClick();
    const int attempts = audio.attempts;

    player.configure(KeySound::keyboardClick, 0.8);
    EXPECT_EQ(poolIds(), before);
    EXPECT_EQ(audio.attempts, attempts);
    EXPECT_EQ(player.currentIndex(), 3u);
    for (std::size_t i = 0; i < 12; ++i)
        EXPECT_EQ(poolPlayer(i).volume, 0.8f);
    EXPECT_EQ(completion().volume, 0.8f);
    player.playClick();
    EXPECT_EQ(takeLog().back(), std::to_string(before[3]) + ".play");
}

TEST_F(Pool, newSoundRebuildsThePoolAndTheNextClickUsesItsFirstPlayer) {
    installSounds();
    player.configure(KeySound::keyboardClick, 0.35);
    const AudioPlayer* firstCompletion = player.completionPlayer();
    for (int i = 0; i < 5; ++i)
        player.playClick();

    player.configure(KeySound::metalClick, 0.6);
    EXPECT_EQ(player.currentSound(), KeySound::metalClick);
    EXPECT_EQ(player.currentIndex(), 0u);
    ASSERT_EQ(player.players().size(), 12u);
    EXPECT_EQ(audio.live[kClick], 0);
    EXPECT_EQ(audio.live[kMetal], 12);
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(poolPlayer(i).path, kMetal);
        EXPECT_TRUE(poolPlayer(i).prepared);
        EXPECT_EQ(poolPlayer(i).volume, 0.6f);
    }
    // The completion player is built once and kept.
    EXPECT_EQ(player.completionPlayer(), firstCompletion);
    EXPECT_EQ(audio.created[kLevelUp], 1);

    takeLog();
    player.playClick();
    const std::string first = std::to_string(poolPlayer(0).id);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{first + ".rewind", first + ".volume 0.60",
                                                   first + ".play"}));
}

TEST_F(Pool, twelveClicksUseTwelvePlayersAndTheThirteenthRestartsTheFirst) {
    installSounds();
    player.configure(KeySound::keyboardClick, 0.5);
    takeLog();
    std::set<int> used;
    for (int i = 0; i < 12; ++i) {
        player.playClick();
        const std::vector<std::string> log = takeLog();
        const std::string id = std::to_string(poolPlayer(i).id);
        EXPECT_EQ(log,
                  (std::vector<std::string>{id + ".rewind", id + ".volume 0.50", id + ".play"}));
        used.insert(poolPlayer(i).id);
        EXPECT_EQ(player.currentIndex(), static_cast<std::size_t>((i + 1) % 12));
    }
    EXPECT_EQ(used.size(), 12u);

    // Still sounding: cut short, back to the start, played again.
    ASSERT_TRUE(poolPlayer(0).playing);
    player.playClick();
    const std::string id = std::to_string(poolPlayer(0).id);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{id + ".stop", id + ".rewind",
                                                   id + ".volume 0.50", id + ".play"}));
    EXPECT_EQ(player.currentIndex(), 1u);
}

TEST_F(Pool, volumeIsClampedAndStoredInSinglePrecision) {
    installSounds();
    struct Row {
        double given;
        float stored;
    };
    const Row rows[] = {
        {-0.5, 0.0f}, {1.7, 1.0f},   {0.35, 0.35f},        {0.0, 0.0f},
        {1.0, 1.0f},  {0.75, 0.75f}, {std::nan(""), 0.0f}, // NaN would break the 0...1 promise
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.given);
        player.configure(KeySound::keyboardClick, row.given);
        EXPECT_EQ(player.volume(), row.stored);
        EXPECT_EQ(poolPlayer(0).volume, row.stored);
        EXPECT_EQ(completion().volume, row.stored);
        const std::size_t next = player.currentIndex();
        player.playClick();
        EXPECT_EQ(poolPlayer(next).volume, row.stored);
    }
}

TEST_F(Pool, missingOrBrokenFilesGiveASmallerOrEmptyPoolSilently) {
    struct Row {
        const char* name;
        std::function<void(SimulatedPlatform&, RecordingAudio&)> setUp;
        std::size_t poolSize;
        bool completion;
    };
    const Row rows[] = {
        {"no files", [](SimulatedPlatform&, RecordingAudio&) {}, 0, false},
        {"only at the top level",
         [](SimulatedPlatform& p, RecordingAudio&) {
             p.resources["keyboard-click.mp3"] = kClick;
             p.resources["level-up.m4a"] = kLevelUp;
         },
         12, true},
        {"click not audio",
         [](SimulatedPlatform& p, RecordingAudio& a) {
             p.resources["Sounds/keyboard-click.mp3"] = kClick;
             p.resources["Sounds/level-up.m4a"] = kLevelUp;
             a.unplayable.insert(kClick);
         },
         0, true},
        {"completion not audio",
         [](SimulatedPlatform& p, RecordingAudio& a) {
             p.resources["Sounds/keyboard-click.mp3"] = kClick;
             p.resources["Sounds/level-up.m4a"] = kLevelUp;
             a.unplayable.insert(kLevelUp);
         },
         12, false},
        {"decoder fails every third time",
         [](SimulatedPlatform& p, RecordingAudio& a) {
             p.resources["Sounds/keyboard-click.mp3"] = kClick;
             a.failAttempt = [](int n) { return n % 3 == 0; };
         },
         8, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SimulatedPlatform p;
        RecordingAudio a;
        row.setUp(p, a);
        KeySoundPlayer k(a, p.resourceLocator());
        k.configure(KeySound::keyboardClick, 0.35);
        EXPECT_EQ(k.players().size(), row.poolSize);
        EXPECT_EQ(k.completionPlayer() != nullptr, row.completion);
        EXPECT_EQ(k.currentIndex(), 0u);
        // Rotation follows the actual pool length.
        for (std::size_t i = 0; i < row.poolSize + 1; ++i)
            k.playClick();
        k.playCompletion();
        if (row.poolSize > 0) {
            // The click after a full round goes back to the first player.
            const std::string first = std::to_string(RecordingAudio::of(k.players()[0].get()).id);
            EXPECT_EQ(std::count(a.log.begin(), a.log.end(), first + ".play"), 2);
            EXPECT_EQ(k.currentIndex(), 1u);
        }
        if (row.poolSize == 0 && !row.completion) {
            EXPECT_TRUE(a.log.empty());
        }
    }
}

TEST_F(Pool, theSoundsFolderWinsOverTheTopLevel) {
    platform.resources["Sounds/keyboard-click.mp3"] = kClick;
    platform.resources["keyboard-click.mp3"] = "/top/keyboard-click.mp3";
    platform.resources["Sounds/level-up.m4a"] = kLevelUp;
    platform.resources["level-up.m4a"] = "/top/level-up.m4a";
    player.configure(KeySound::keyboardClick, 0.35);
    EXPECT_EQ(audio.created[kClick], 12);
    EXPECT_EQ(audio.created[kLevelUp], 1);
    EXPECT_EQ(audio.created.count("/top/keyboard-click.mp3"), 0u);
}

TEST_F(Pool, completionIsRetriedAtEveryConfigureUntilItLoads) {
    platform.resources["Sounds/keyboard-click.mp3"] = kClick;
    player.configure(KeySound::keyboardClick, 0.35);
    EXPECT_EQ(player.completionPlayer(), nullptr);
    player.playCompletion(); // nothing to play, nothing raised

    // The file appears but cannot be opened yet.
    platform.resources["Sounds/level-up.m4a"] = kLevelUp;
    audio.unplayable.insert(kLevelUp);
    player.configure(KeySound::keyboardClick, 0.4);
    EXPECT_EQ(player.completionPlayer(), nullptr);

    audio.unplayable.clear();
    player.configure(KeySound::keyboardClick, 0.45);
    ASSERT_NE(player.completionPlayer(), nullptr);
    EXPECT_EQ(completion().volume, 0.45f);
    EXPECT_TRUE(completion().prepared);

    // Once loaded it stays, whatever later configures do.
    const AudioPlayer* built = player.completionPlayer();
    player.configure(KeySound::metalClick, 0.2);
    player.configure(KeySound::metalClick, 0.3);
    EXPECT_EQ(player.completionPlayer(), built);
    EXPECT_EQ(audio.created[kLevelUp], 1);
    EXPECT_EQ(completion().volume, 0.3f);
}

TEST_F(Pool, completionTwiceRestartsItRatherThanPlayingTwoCopies) {
    installSounds();
    player.configure(KeySound::keyboardClick, 0.35);
    takeLog();
    player.playCompletion();
    const std::string c = std::to_string(completion().id);
    EXPECT_EQ(takeLog(),
              (std::vector<std::string>{c + ".rewind", c + ".volume 0.35", c + ".play"}));
    player.playCompletion();
    EXPECT_EQ(takeLog(), (std::vector<std::string>{c + ".stop", c + ".rewind", c + ".volume 0.35",
                                                   c + ".play"}));
    EXPECT_EQ(audio.live[kLevelUp], 1);
    EXPECT_EQ(audio.created[kLevelUp], 1);
}

TEST_F(Pool, playingCreatesNoPlayer) {
    installSounds();
    player.configure(KeySound::keyboardClick, 0.35);
    const int attempts = audio.attempts;
    for (int i = 0; i < 40; ++i)
        player.playClick();
    player.playCompletion();
    player.playCompletion();
    EXPECT_EQ(audio.attempts, attempts);
}

// A selection before anything is loaded opens nothing and plays nothing; load builds what the last
// selection names at its volume; once loaded, a selection is a configure.
TEST_F(Pool, selectLoadsNothingUntilLoadThenActsAsConfigure) {
    installSounds();
    player.select(KeySound::keyboardClick, 0.2);
    player.select(KeySound::metalClick, 1.5);
    EXPECT_EQ(audio.attempts, 0);
    EXPECT_FALSE(player.loaded());
    EXPECT_EQ(player.currentSound(), KeySound::metalClick);
    EXPECT_EQ(player.volume(), 1.0f);
    player.playClick();
    player.playCompletion();
    EXPECT_TRUE(audio.log.empty());

    player.load();
    EXPECT_TRUE(player.loaded());
    EXPECT_EQ(audio.live[kMetal], 12);
    EXPECT_EQ(audio.live[kClick], 0);
    ASSERT_NE(player.completionPlayer(), nullptr);
    EXPECT_EQ(completion().volume, 1.0f);
    const int attempts = audio.attempts;
    player.load(); // loaded already: nothing new
    EXPECT_EQ(audio.attempts, attempts);

    player.select(KeySound::keyboardClick, 0.5);
    EXPECT_EQ(audio.live[kMetal], 0);
    EXPECT_EQ(audio.live[kClick], 12);
    EXPECT_EQ(poolPlayer(0).volume, 0.5f);
    EXPECT_EQ(completion().volume, 0.5f);
}

} // namespace
} // namespace pulcro::testing
