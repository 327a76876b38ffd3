#pragma once

#include <optional>

namespace pulcro {

// A light level on a 0..1 scale: the main display's brightness or the keyboard backlight.
// Called from the restore worker thread, so implementations must be thread-safe.
class LightLevel {
public:
    virtual ~LightLevel() = default;
    // The level now, or none when it cannot be read.
    virtual std::optional<double> read() = 0;
    // Sets the level; failures are ignored.
    virtual void write(double level) = 0;
    // Sets the level and returns only once the request has left the process, for a process
    // that is about to end; failures are ignored.
    virtual void writeAndWait(double level) { write(level); }
};

} // namespace pulcro
