#pragma once

#include <cstdint>
#include <functional>

namespace pulcro {

enum class SessionEvent : std::uint8_t {
    willSleep,
    screensDidSleep,
    sessionDidResignActive,
    willPowerOff,
    screenLocked,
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
