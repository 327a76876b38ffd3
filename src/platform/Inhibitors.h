#pragma once

#include <cstdint>
#include <string>

namespace pulcro {

enum class Inhibition : std::uint8_t {
    // Sleep and shutdown wait (up to the system's own limit) until the inhibition is released,
    // so a lock can end before the machine goes down.
    delaySleepAndShutdown,
    // The system does not act on the power, suspend and hibernate keys while it is held, so
    // wiping them neither powers off nor suspends. The lid switch is not part of it.
    blockPowerKeys,
};

using InhibitorToken = std::uint64_t;

// Holds off what the system would do on its own while a lock is on. Main thread only.
class Inhibitors {
public:
    virtual ~Inhibitors() = default;
    // Takes the inhibition, naming why (shown by the system's tools); 0 when it cannot be taken.
    virtual InhibitorToken take(Inhibition what, const std::string& why) = 0;
    // Gives a held inhibition back at once; 0 or a token already released does nothing.
    virtual void release(InhibitorToken token) = 0;
};

} // namespace pulcro
