#pragma once

#include <memory>
#include <string>

namespace pulcro {

// One voice of a decoded clip. Every player of the same file shares one decoded buffer and
// keeps only its own position, volume and playing flag. Main thread only.
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    virtual void setVolume(float volume) = 0;
    virtual void prepareToPlay() = 0;
    virtual bool isPlaying() const = 0;
    virtual void stop() = 0;
    // Back to the first frame.
    virtual void rewind() = 0;
    // Starts playback and returns at once; no file access, and no allocation while the output
    // is open.
    virtual void play() = 0;
};

class AudioService {
public:
    virtual ~AudioService() = default;
    // A player of the file at path, or nullptr when it cannot be opened as audio.
    virtual std::unique_ptr<AudioPlayer> createPlayer(const std::string& path) = 0;
    // The output opens with a sound and closes once the sounds are over. While held (a lock with
    // click sounds on) it lingers through a short silence, so that a run of clicks plays on one
    // stream and each starts within one audio period; at rest nothing is open, held or not.
    virtual void holdOutput(bool held) = 0;
};

} // namespace pulcro
