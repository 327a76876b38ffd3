#include "EvdevInputTap.h"

#include <QDeadlineTimer>

#include <csignal>
#include <cstdio>

namespace pulcro {

namespace {

// pkexec's own exit codes: the dialog was dismissed; not authorised (or no agent to ask).
constexpr int kPkexecDismissed = 126;
constexpr int kPkexecNotAuthorised = 127;
// What pkexec writes (in the C locale it is started in) when no authentication agent could ask
// for the password; a refusal, a wrong password among them, says "Not authorized".
constexpr char kPkexecNoAgent[] = "No authentication agent found";

void report(const QString& line) {
    std::fprintf(stderr, "Pulcro: %s\n", line.toLocal8Bit().constData());
}

} // namespace

std::unique_ptr<EvdevInputTap> EvdevInputTap::start(const GuardLaunch& launch, TapScope scope,
                                                    InputFilterCallback callback, void* userData,
                                                    const Timing& timing, TapRefusal* refusal) {
    auto refuse = [&](LockRefusal cause, const QString& why) {
        if (refusal)
            *refusal = TapRefusal{cause, why};
        return nullptr;
    };
    if (!callback)
        return refuse(LockRefusal::failed, QStringLiteral("no filter"));
    QString error;
    auto process =
        GuardProcess::start(launch.program, launch.arguments, launch.throughPkexec, &error);
    if (!process)
        return refuse(LockRefusal::guardMissing, error);
    std::unique_ptr<EvdevInputTap> tap(
        new EvdevInputTap(std::move(process), scope, callback, userData, timing));

    // Both records go at once: the guard reads them when pkexec has started it. A program that
    // has already ended is told apart later by its exit status.
    if (tap->sendMessage(guard::Hello{guard::Role::Engine}))
        tap->sendMessage(guard::Configure{scope == TapScope::keyboardAndPointer});
    return tap;
}

std::unique_ptr<EvdevInputTap> EvdevInputTap::create(const GuardLaunch& launch, TapScope scope,
                                                     InputFilterCallback callback, void* userData,
                                                     const Timing& timing, TapRefusal* refusal) {
    std::unique_ptr<EvdevInputTap> tap = start(launch, scope, callback, userData, timing, refusal);
    if (!tap)
        return nullptr;
    const auto limit = startLimit(launch, timing);
    const QDeadlineTimer deadline(limit);
    while (!tap->handshakeOver()) {
        const auto left = deadline.remainingTimeAsDuration();
        if (left <= std::chrono::nanoseconds::zero())
            break;
        const auto wait = std::min<std::chrono::milliseconds>(
            timing.heartbeat, std::chrono::ceil<std::chrono::milliseconds>(left));
        if (tap->process_->waitReadable(static_cast<int>(wait.count())))
            tap->readAvailable();
        else
            tap->sendHeartbeat();
    }
    if (tap->holdsInput())
        return tap;
    const TapRefusal why =
        tap->handshakeOver()
            ? tap->refusalAfterHandshake(launch,
                                         tap->ended_ ? tap->process_->waitExit(1000) : std::nullopt)
            : timedOut(limit);
    if (refusal)
        *refusal = why;
    return nullptr;
}

std::chrono::milliseconds EvdevInputTap::startLimit(const GuardLaunch& launch,
                                                    const Timing& timing) {
    return launch.throughPkexec ? timing.pkexecStart : timing.directStart;
}

TapRefusal EvdevInputTap::timedOut(std::chrono::milliseconds limit) {
    return {LockRefusal::failed,
            QStringLiteral("the input guard did not hold the input within %1 s")
                .arg(limit.count() / 1000.0)};
}

bool EvdevInputTap::readHandshake() {
    if (!ended_)
        readAvailable();
    return handshakeOver();
}

std::optional<int> EvdevInputTap::exitStatusNow() {
    return process_ ? process_->waitExit(0) : std::nullopt;
}

void EvdevInputTap::abandon() {
    // pkexec still asking for the password, or a guard started directly: both end on SIGTERM
    // (pkexec's dialog with it). A guard running as root ignores us and lets go at end of file.
    if (process_ && process_->pid() > 0)
        ::kill(process_->pid(), SIGTERM);
}

TapRefusal EvdevInputTap::refusalAfterHandshake(const GuardLaunch& launch,
                                                std::optional<int> code) {
    // A guard that holds no keyboard holds nothing worth showing as a lock.
    if (listEnded_ && !ended_)
        return {LockRefusal::nothingHeld, QStringLiteral("the input guard holds no keyboard")};
    if (error_) {
        const QString why = QStringLiteral("the input guard stopped: %1")
                                .arg(QString::fromLatin1(guard::describe(*error_)));
        switch (*error_) {
        case guard::ErrorCode::NoKeyboard:
        case guard::ErrorCode::NoDevices:
            return {LockRefusal::nothingHeld, why};
        case guard::ErrorCode::KeyboardBusy:
            return {LockRefusal::keyboardBusy, why};
        // Ended while the lock was starting: the session had already stopped being active.
        case guard::ErrorCode::SessionEnded:
        case guard::ErrorCode::NoSession:
            return {LockRefusal::noActiveSession, why};
        case guard::ErrorCode::SessionUnknown:
            return {LockRefusal::sessionUnknown, why};
        default:
            return {LockRefusal::failed, why};
        }
    }
    if (launch.throughPkexec && code == kPkexecDismissed)
        return {LockRefusal::dialogDismissed, QStringLiteral("the password dialog was dismissed")};
    if (launch.throughPkexec && code == kPkexecNotAuthorised) {
        // pkexec says 127 both when polkit said no and when no agent could ask; its last words,
        // written before it exited, tell them apart.
        process_->forwardErrors();
        if (process_->errorsSoFar().contains(kPkexecNoAgent))
            return {LockRefusal::noAuthenticationAgent,
                    QStringLiteral("no authentication agent asked for the password")};
        return {LockRefusal::notAuthorised,
                QStringLiteral("not authorised to start the input guard")};
    }
    if (outOfStep_)
        return {LockRefusal::failed, failure_};
    return {
        LockRefusal::failed,
        code ? QStringLiteral("the input guard ended before it held the input (exit %1)").arg(*code)
             : QStringLiteral("the input guard ended before it held the input")};
}

EvdevInputTap::EvdevInputTap(std::unique_ptr<GuardProcess> process, TapScope scope,
                             InputFilterCallback callback, void* userData, const Timing& timing)
    : process_(std::move(process)), scope_(scope), callback_(callback), userData_(userData) {
    heartbeat_.setInterval(timing.heartbeat);
    heartbeat_.setTimerType(Qt::PreciseTimer);
    connect(&heartbeat_, &QTimer::timeout, this, [this] { sendHeartbeat(); });
    // What the program writes to its standard error is passed on as it comes.
    if (process_->errors() >= 0) {
        errorNotifier_ =
            std::make_unique<QSocketNotifier>(process_->errors(), QSocketNotifier::Read);
        connect(errorNotifier_.get(), &QSocketNotifier::activated, this, [this] { onErrors(); });
    }
}

void EvdevInputTap::onErrors() {
    process_->forwardErrors();
    if (process_->errors() < 0)
        errorNotifier_->setEnabled(false);
}

EvdevInputTap::~EvdevInputTap() {
    heartbeat_.stop();
    notifier_.reset();
    errorNotifier_.reset();
    if (process_ && !ended_)
        sendMessage(guard::Release{});
    // The process object closes the socket: whatever the guard makes of the release, end of
    // file makes it give everything back.
    process_.reset();
}

void EvdevInputTap::attach() {
    if (attached_ || ended_)
        return;
    attached_ = true;
    if (!everAttached_) {
        everAttached_ = true;
        const std::vector<guard::Record> waiting = std::move(pending_);
        pending_.clear();
        for (const guard::Record& r : waiting) {
            handle(r);
            if (ended_)
                return;
        }
    }
    if (!notifier_) {
        notifier_ = std::make_unique<QSocketNotifier>(process_->socket(), QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { onReadable(); });
    }
    if (!heartbeat_.isActive())
        heartbeat_.start();
    // Records that came while detached are read now (events among them are dropped).
    onReadable();
}

void EvdevInputTap::detach() {
    // The guard keeps holding the input; it only stops being asked. Heartbeats go on, or it
    // would give the input back while the tap still exists.
    attached_ = false;
}

void EvdevInputTap::setEnabled(bool enabled) {
    // The guard takes the devices back by itself once heartbeats resume; enabling only lets
    // events reach the filter again.
    enabled_ = enabled;
}

bool EvdevInputTap::sendMessage(const guard::Message& message) {
    if (!process_ || ended_)
        return false;
    if (!process_->send(guard::encode(nextSeq_, message))) {
        end(QStringLiteral("the input guard stopped reading"));
        return false;
    }
    ++nextSeq_;
    return true;
}

void EvdevInputTap::sendHeartbeat() {
    sendMessage(guard::Heartbeat{});
}

void EvdevInputTap::onReadable() {
    if (!readAvailable() && notifier_)
        notifier_->setEnabled(false);
}

bool EvdevInputTap::readAvailable() {
    if (ended_ || !process_)
        return false;
    std::vector<guard::RecordBytes> records;
    const auto result = process_->read(records);
    for (const auto& bytes : records) {
        const guard::DecodeResult decoded = guard::decode(bytes);
        if (!decoded.record) {
            outOfStep_ = true;
            end(QStringLiteral("the input guard sent a bad record: %1")
                    .arg(QString::fromLatin1(guard::describe(decoded.error))));
            return false;
        }
        if (!order_.accept(*decoded.record)) {
            outOfStep_ = true;
            end(QStringLiteral("the input guard sent a record out of order"));
            return false;
        }
        // Between holding the input and the first attach (a few instructions in the engine),
        // events wait for the filter rather than being dropped unasked.
        if (listEnded_ && !everAttached_) {
            if (pending_.size() < kMaxPending)
                pending_.push_back(*decoded.record);
            continue;
        }
        handle(*decoded.record);
        if (ended_)
            return false;
    }
    if (result == GuardProcess::ReadResult::ended) {
        end(QStringLiteral("the input guard ended"));
        return false;
    }
    return true;
}

void EvdevInputTap::handle(const guard::Record& record) {
    std::visit(guard::detail::Overload{
                   [&](const guard::Event& e) {
                       if (!attached_ || !enabled_)
                           return;
                       const std::optional<InputEvent> input = translator_.translate(e);
                       if (!input || !tapDelivers(scope_, *input))
                           return;
                       const bool pass = callback_(*input, userData_) == FilterResult::pass;
                       sendMessage(guard::Verdict{record.seq, pass});
                   },
                   [&](const guard::HeartbeatTimeout& t) {
                       report(QStringLiteral("the main loop was silent for %1 ms; the input "
                                             "guard gave the input back meanwhile")
                                  .arg(t.silentMs));
                       // The guard gave the input back while we were silent and has taken it
                       // again: the filter hears it the way a slow tap is told it was disabled.
                       if (attached_) {
                           callback_(InputEvent::tapLost(TapLoss::afterStall), userData_);
                       }
                   },
                   [&](const guard::DeviceAdded& d) {
                       if (d.kind != guard::DeviceKind::Observed)
                           held_.insert(d.id);
                   },
                   [&](const guard::DeviceRemoved& d) { held_.erase(d.id); },
                   [&](const guard::DeviceListEnd& e) {
                       listEnded_ = true;
                       keyboards_ = e.keyboards;
                   },
                   [&](const guard::Error& e) {
                       error_ = e.code;
                       // A user switch or a screen lock the guard saw first ends the lock as
                       // the session's own watchers end it.
                       end(QStringLiteral("the input guard stopped: %1")
                               .arg(QString::fromLatin1(guard::describe(e.code))),
                           e.code == guard::ErrorCode::SessionEnded ? TapLoss::sessionEnded
                                                                    : TapLoss::ended);
                   },
                   [&](const guard::Released&) { end(QStringLiteral("the input guard let go")); },
                   [](const auto&) {},
               },
               record.message);
}

void EvdevInputTap::end(const QString& why, TapLoss loss) {
    if (ended_)
        return;
    ended_ = true;
    failure_ = why;
    heartbeat_.stop();
    if (notifier_)
        notifier_->setEnabled(false);
    held_.clear();
    // While locked this is worth a line: the input is free again although Pulcro shows a lock.
    if (listEnded_)
        report(why + QStringLiteral("; the keyboard is free again"));
    if (process_)
        process_->closeSocket();
    // The filter learns that no one holds the input now, so the lock it shows ends too.
    if (attached_) {
        callback_(InputEvent::tapLost(loss), userData_);
    }
}

} // namespace pulcro
