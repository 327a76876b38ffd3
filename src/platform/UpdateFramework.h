#pragma once

#include <functional>
#include <memory>

namespace pulcro {

// A started software-update controller.
class UpdateController {
public:
    virtual ~UpdateController() = default;
    // Observes "a check can start now": the current value at once, then each change, on any
    // thread. The observation ends when the returned handle is released.
    virtual std::shared_ptr<void> observeCanCheckForUpdates(std::function<void(bool)> onValue) = 0;
    virtual void checkForUpdates() = 0;
};

class UpdateFramework {
public:
    virtual ~UpdateFramework() = default;
    // Starts the framework's controller; nullptr where no framework exists (every Linux desktop
    // updates Pulcro through its package manager).
    virtual std::unique_ptr<UpdateController> startController() = 0;
};

} // namespace pulcro
