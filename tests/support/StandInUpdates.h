#pragma once

#include "platform/UpdateFramework.h"

#include <functional>
#include <memory>
#include <mutex>

namespace pulcro::testing {

// A started update framework driven by the test: the controller it makes tells an observer at once
// whether a check can start (false until the test says otherwise), reports each value the test
// gives it from whichever thread the test picks, and counts the checks asked of it. The simulated
// platform takes factory() as its updateControllerFactory.
class StandInUpdates {
public:
    std::function<std::unique_ptr<UpdateController>()> factory() {
        return [shared = shared_] {
            std::lock_guard lock(shared->mutex);
            ++shared->controllers;
            return std::make_unique<Controller>(shared);
        };
    }
    // The framework made a controller.
    bool started() const {
        std::lock_guard lock(shared_->mutex);
        return shared_->controllers > 0;
    }
    // The value a new observation is told first.
    void setCurrent(bool value) {
        std::lock_guard lock(shared_->mutex);
        shared_->current = value;
    }
    // The framework reports value now, on the calling thread.
    void report(bool value) {
        std::function<void(bool)> onValue;
        {
            std::lock_guard lock(shared_->mutex);
            shared_->current = value;
            onValue = shared_->onValue;
        }
        if (onValue)
            onValue(value);
    }
    int checks() const {
        std::lock_guard lock(shared_->mutex);
        return shared_->checks;
    }
    // Someone observes the value now (the handle it was given is still held).
    bool observing() const {
        std::lock_guard lock(shared_->mutex);
        return shared_->observing;
    }

private:
    struct Shared {
        mutable std::mutex mutex;
        std::function<void(bool)> onValue;
        bool current = false;
        bool observing = false;
        int checks = 0;
        int controllers = 0;
    };
    struct Controller final : UpdateController {
        explicit Controller(std::shared_ptr<Shared> s) : shared(std::move(s)) {}
        std::shared_ptr<void> observeCanCheckForUpdates(std::function<void(bool)> f) override {
            bool initial;
            {
                std::lock_guard lock(shared->mutex);
                shared->onValue = f;
                shared->observing = true;
                initial = shared->current;
            }
            f(initial);
            return std::shared_ptr<void>(nullptr, [s = shared](void*) {
                std::lock_guard lock(s->mutex);
                s->observing = false;
                s->onValue = nullptr;
            });
        }
        void checkForUpdates() override {
            std::lock_guard lock(shared->mutex);
            ++shared->checks;
        }
        std::shared_ptr<Shared> shared;
    };
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

} // namespace pulcro::testing
