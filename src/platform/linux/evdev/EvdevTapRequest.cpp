#include "EvdevTapRequest.h"

namespace pulcro {

namespace {
// How often, and how many times, an ended guard's exit status is looked for: up to a second.
constexpr int kExitPollMs = 20;
constexpr int kExitPolls = 50;
} // namespace

EvdevTapRequest::EvdevTapRequest(std::unique_ptr<EvdevInputTap> tap, GuardLaunch launch,
                                 const EvdevInputTap::Timing& timing, TapAnswer answer,
                                 TapRefusal* refusal)
    : tap_(std::move(tap)), launch_(std::move(launch)), answer_(std::move(answer)),
      refusal_(refusal) {
    notifier_ = std::make_unique<QSocketNotifier>(tap_->socket(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { onReadable(); });
    // The guard gives the input back when heartbeats stop, also while it starts.
    heartbeat_.setInterval(timing.heartbeat);
    connect(&heartbeat_, &QTimer::timeout, this, [this] { tap_->sendHeartbeatNow(); });
    heartbeat_.start();
    const auto limit = EvdevInputTap::startLimit(launch_, timing);
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this,
            [this, limit] { refuse(EvdevInputTap::timedOut(limit)); });
    deadline_.start(limit);
    exitPoll_.setInterval(kExitPollMs);
    connect(&exitPoll_, &QTimer::timeout, this, [this] { awaitExit(); });
}

EvdevTapRequest::~EvdevTapRequest() {
    // Abandoned before the answer: the dialog and the guard end, and the input stays free.
    if (tap_ && !tap_->holdsInput())
        tap_->abandon();
    notifier_.reset();
    tap_.reset();
}

void EvdevTapRequest::onReadable() {
    if (!tap_ || !tap_->readHandshake())
        return;
    notifier_->setEnabled(false);
    if (tap_->holdsInput()) {
        answer(std::move(tap_));
        return;
    }
    // Holding no keyboard: nothing to wait for.
    if (!tap_->hasEnded()) {
        refuse(tap_->refusalAfterHandshake(launch_, std::nullopt));
        return;
    }
    awaitExit();
}

void EvdevTapRequest::awaitExit() {
    const std::optional<int> code = tap_->exitStatusNow();
    if (!code && ++exitPolls_ < kExitPolls) {
        if (!exitPoll_.isActive())
            exitPoll_.start();
        return;
    }
    refuse(tap_->refusalAfterHandshake(launch_, code));
}

void EvdevTapRequest::refuse(const TapRefusal& why) {
    if (refusal_)
        *refusal_ = why;
    if (tap_)
        tap_->abandon();
    tap_.reset();
    answer(nullptr);
}

void EvdevTapRequest::answer(std::unique_ptr<InputTap> tap) {
    heartbeat_.stop();
    deadline_.stop();
    exitPoll_.stop();
    // The tap reads its socket itself from now on.
    notifier_.reset();
    TapAnswer answer = std::move(answer_);
    answer_ = nullptr;
    // Last: the answer may destroy this request.
    if (answer)
        answer(std::move(tap));
}

} // namespace pulcro
