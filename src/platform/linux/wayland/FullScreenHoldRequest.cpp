/*
 * Takes a full-screen keyboard hold in steps polled by a timer: show the window, wait until it is
 * exposed and active, ask for the shortcuts inhibitor, wait until that is active, then answer with
 * a tap. A failure or the deadline ends in refuse(), which answers with null. Both ways go through
 * answer(), which stops the timers and calls the callback once.
 */
#include "FullScreenHoldRequest.h"

#include "FullScreenHoldTap.h"

namespace pulcro {

namespace {
// How often the window's focus and the inhibitor are looked at while the hold is taken.
constexpr int kPollMs = 10;
} // namespace

FullScreenHoldRequest::FullScreenHoldRequest(ShortcutsInhibitManager& manager, HoldWindow& window,
                                             TapScope scope, InputFilterCallback callback,
                                             void* userData, std::chrono::milliseconds limit,
                                             TapAnswer answer, TapRefusal* refusal)
    : manager_(manager), holdWindow_(window), scope_(scope), callback_(callback),
      userData_(userData), answer_(std::move(answer)), refusal_(refusal) {
    // A null window is not refused here but in the first step(), so the answer never comes from
    // inside the constructor.
    window_ = holdWindow_.show();
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &FullScreenHoldRequest::step);
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this, limit] {
        refuse(QStringLiteral("the compositor did not give the window the keyboard within %1 s")
                   .arg(limit.count() / 1000.0));
    });
    poll_.start();
    deadline_.start(limit);
}

FullScreenHoldRequest::~FullScreenHoldRequest() {
    if (answered_)
        return;
    // Abandoned: the shortcuts stay the compositor's and the view goes away.
    inhibitor_.reset();
    holdWindow_.hide();
}

void FullScreenHoldRequest::step() {
    if (!window_) {
        refuse(QStringLiteral("there is no cleaning view to show"));
        return;
    }
    if (!inhibitor_) {
        if (!window_->isExposed() || !window_->isActive())
            return;
        inhibitor_ = manager_.inhibit(*window_);
        if (!inhibitor_)
            refuse(QStringLiteral("the compositor would not inhibit its shortcuts"));
        return;
    }
    if (!inhibitor_->isActive() || !window_->isActive())
        return;
    // Captured instead of this, because the tap can outlive the request; the hold window must
    // still exist when the tap hides it.
    HoldWindow* hold = &holdWindow_;
    answer(std::make_unique<FullScreenHoldTap>(*window_, std::move(inhibitor_), scope_, callback_,
                                               userData_, [hold] { hold->hide(); }));
}

void FullScreenHoldRequest::refuse(const QString& why) {
    if (refusal_)
        *refusal_ = {LockRefusal::failed, why};
    inhibitor_.reset();
    holdWindow_.hide();
    answer(nullptr);
}

void FullScreenHoldRequest::answer(std::unique_ptr<InputTap> tap) {
    poll_.stop();
    deadline_.stop();
    // Tells the destructor to leave the window and inhibitor alone, as they now belong to the tap
    // or are already released.
    answered_ = true;
    TapAnswer answer = std::move(answer_);
    answer_ = nullptr;
    // Last: the answer may destroy this request.
    if (answer)
        answer(std::move(tap));
}

} // namespace pulcro
