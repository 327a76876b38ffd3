#pragma once

namespace pulcro {

// Wakes the main loop so the engine can run its deferred steps after the current event.
// wake() must be cheap and allocation-free: the event filter calls it.
class MainQueue {
public:
    using Callback = void (*)(void* userData);
    virtual ~MainQueue() = default;
    // The function run on the main loop after each wake (coalesced).
    virtual void setDrainCallback(Callback callback, void* userData) = 0;
    virtual void wake() = 0;
};

} // namespace pulcro
