#pragma once

#include "platform/Audio.h"

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace pulcro::testing {

// An audio service that keeps every player call in order in log() as "<id>.<call>", the id
// being the player's creation number from 1 ("3.stop", "3.rewind", "3.volume 0.50", "3.play").
class RecordingAudio final : public AudioService {
public:
    struct Player final : AudioPlayer {
        RecordingAudio& audio;
        const int id;
        const std::string path;
        float volume = 1.0f;
        bool playing = false;
        bool prepared = false;

        Player(RecordingAudio& a, int n, std::string file)
            : audio(a), id(n), path(std::move(file)) {
            ++audio.live[path];
        }
        ~Player() override { --audio.live[path]; }
        void setVolume(float v) override {
            volume = v;
            char text[32];
            std::snprintf(text, sizeof text, "volume %.2f", v);
            note(text);
        }
        void prepareToPlay() override {
            prepared = true;
            note("prepare");
        }
        bool isPlaying() const override { return playing; }
        void stop() override {
            playing = false;
            note("stop");
        }
        void rewind() override { note("rewind"); }
        void play() override {
            playing = true;
            note("play");
        }
        void note(const std::string& call) { audio.log.push_back(std::to_string(id) + "." + call); }
    };

    // createPlayer fails for these paths, and for the attempts (counted from 1) failAttempt names.
    std::set<std::string> unplayable;
    std::function<bool(int attempt)> failAttempt;

    std::vector<std::string> log;
    std::map<std::string, int> live;    // players alive, by path
    std::map<std::string, int> created; // players ever created, by path
    int attempts = 0;

    bool outputHeld = false;
    void holdOutput(bool held) override { outputHeld = held; }

    std::unique_ptr<AudioPlayer> createPlayer(const std::string& path) override {
        ++attempts;
        if (unplayable.count(path) || (failAttempt && failAttempt(attempts)))
            return nullptr;
        ++created[path];
        return std::make_unique<Player>(*this, ++lastId_, path);
    }

    static const Player& of(const AudioPlayer* p) { return dynamic_cast<const Player&>(*p); }

private:
    int lastId_ = 0;
};

} // namespace pulcro::testing
