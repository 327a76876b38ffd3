#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace pulcro {

// Reports of a level's changes while it lives; they stop when it is destroyed.
class LevelWatch {
public:
    virtual ~LevelWatch() = default;
};

// A light level on a 0..1 scale: the main display's brightness or the keyboard backlight.
// Read and written from the restore worker thread too, so those must be thread-safe.
class LightLevel {
public:
    virtual ~LightLevel() = default;
    // False where the machine has no such light: there is nothing to read, keep or poll.
    virtual bool exists() const { return true; }
    // The level now, or none when it cannot be read.
    virtual std::optional<double> read() = 0;
    // Sets the level; failures are ignored.
    virtual void write(double level) = 0;
    // Sets the level and returns only once the request has left the process, for a process
    // that is about to end; failures are ignored.
    virtual void writeAndWait(double level) { write(level); }
    // Calls onChange on the main thread whenever the system reports a change of the level, for
    // as long as the watch lives; nullptr where no such report comes (the level must be polled).
    // Main thread only.
    virtual std::unique_ptr<LevelWatch> watchChanges(std::function<void()> onChange) {
        (void)onChange;
        return nullptr;
    }
};

} // namespace pulcro
