/*
 * Hands out full-screen holds on the window given to setWindow, with one inhibit manager behind
 * all of them. Holds come only from requestTap, which passes the work to a FullScreenHoldRequest;
 * createTap refuses every call. Both record the reason for a refusal in lastRefusal_.
 */
#include "FullScreenHoldTapService.h"

#include "FullScreenHoldRequest.h"

#include <linux/input-event-codes.h>

namespace pulcro {

std::unique_ptr<FullScreenHoldTapService> FullScreenHoldTapService::create() {
    std::unique_ptr<ShortcutsInhibitManager> manager = ShortcutsInhibitManager::fromQt();
    if (!manager)
        return nullptr;
    return std::make_unique<FullScreenHoldTapService>(std::move(manager));
}

FullScreenHoldTapService::FullScreenHoldTapService(std::unique_ptr<ShortcutsInhibitManager> manager,
                                                   std::chrono::milliseconds startLimit)
    : manager_(std::move(manager)), startLimit_(startLimit) {}

std::unique_ptr<InputTap> FullScreenHoldTapService::createTap(TapScope, InputFilterCallback,
                                                              void*) {
    lastRefusal_ = {LockRefusal::failed,
                    QStringLiteral("a full-screen hold is only taken from the main loop")};
    return nullptr;
}

std::unique_ptr<PendingTap> FullScreenHoldTapService::requestTap(TapScope scope,
                                                                 InputFilterCallback callback,
                                                                 void* userData, TapAnswer answer) {
    // An earlier refusal must not be read as the outcome of this request.
    lastRefusal_ = {};
    if (!window_ || !callback) {
        lastRefusal_ = {LockRefusal::failed, QStringLiteral("there is no cleaning view to show")};
        // Here the answer comes before requestTap returns, so the caller must be ready for it
        // during the call.
        answer(nullptr);
        return nullptr;
    }
    // The request keeps references to the manager and the window and a pointer to lastRefusal_, so
    // this service and the window must outlive it.
    return std::make_unique<FullScreenHoldRequest>(*manager_, *window_, scope, callback, userData,
                                                   startLimit_, std::move(answer), &lastRefusal_);
}

KeyCodeSet FullScreenHoldTapService::undeliverableKeys() const {
    return KeyCodeSet{KEY_FN};
}

} // namespace pulcro
