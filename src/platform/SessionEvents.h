#pragma once

#include <cstdint>
#include <functional>

namespace pulcro {

// What the desktop tells a session program, named after what logind and the screen saver say.
enum class SessionEvent : std::uint8_t {
    prepareForSleep,    // logind's PrepareForSleep(true): the machine is about to suspend
    screensBlanked,     // the screen saver or DPMS turned the screens off
    sessionInactive,    // logind's session went inactive: another user or a text console took over
    prepareForShutdown, // logind's PrepareForShutdown(true): the machine is about to power off
    sessionLocked,      // logind's session Lock, or the screen saver locked the screen
};

using WatchToken = std::uint64_t;

// System events that end a lock. Handlers run on the main thread.
class SessionEvents {
public:
    virtual ~SessionEvents() = default;
    virtual WatchToken watch(SessionEvent event, std::function<void()> handler) = 0;
    virtual void unwatch(WatchToken token) = 0;
};

} // namespace pulcro
