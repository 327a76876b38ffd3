/*
 * Turns a lock's request for input into a started guard, either waiting for the outcome or handing
 * back a pending request that finishes from the main loop; both ways leave the cause of a failure
 * in lastRefusal_.
 */
#include "EvdevInputTapService.h"

#include "EvdevTapRequest.h"

namespace pulcro {

EvdevInputTapService::EvdevInputTapService(std::optional<GuardLaunch> launch,
                                           EvdevInputTap::Timing timing)
    : launch_(std::move(launch)), timing_(timing) {}

std::unique_ptr<InputTap>
EvdevInputTapService::createTap(TapScope scope, InputFilterCallback callback, void* userData) {
    // Cleared first, so a cause left by an earlier attempt is not read as this one's.
    lastRefusal_ = {};
    if (!launch_) {
        lastRefusal_ = {
            LockRefusal::guardMissing,
            QStringLiteral("the input guard (%1) is not installed where pkexec may run it; to "
                           "try a build tree, join the input group (it then runs directly) or "
                           "install Pulcro")
                .arg(QString::fromLatin1(GuardLocator::kProgramName))};
        return nullptr;
    }
    return EvdevInputTap::create(*launch_, scope, callback, userData, timing_, &lastRefusal_);
}

std::unique_ptr<PendingTap> EvdevInputTapService::requestTap(TapScope scope,
                                                             InputFilterCallback callback,
                                                             void* userData, TapAnswer answer) {
    lastRefusal_ = {};
    if (!launch_) {
        // Without a launch createTap only records the refusal and gives nullptr, so the answer has
        // already run when requestTap returns.
        answer(createTap(scope, callback, userData));
        return nullptr;
    }
    std::unique_ptr<EvdevInputTap> tap =
        EvdevInputTap::start(*launch_, scope, callback, userData, timing_, &lastRefusal_);
    if (!tap) {
        answer(nullptr);
        return nullptr;
    }
    // The request writes a later refusal through this pointer, so the service must outlive it.
    return std::make_unique<EvdevTapRequest>(std::move(tap), *launch_, timing_, std::move(answer),
                                             &lastRefusal_);
}

} // namespace pulcro
