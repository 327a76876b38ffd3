#pragma once

#include "EvdevEventTranslator.h"
#include "GuardLocator.h"
#include "GuardProcess.h"
#include "guard/GuardProtocol.h"
#include "platform/InputTap.h"
#include "platform/LockRefusal.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace pulcro {

// A lock held by the input guard: the guard grabs the keyboards (and the built-in pointing
// devices when its scope holds the pointer), reports each of their events, and re-sends the left
// clicks the filter passes. Heartbeats go from the main loop, so a Pulcro that hangs or stops gets
// its input back from the guard within its timeout; a Pulcro that dies closes the socket, and the
// guard gives everything back at once. Main thread only.
class EvdevInputTap final : public QObject, public InputTap {
public:
    struct Timing {
        // How long the guard may take to hold the input: pkexec waits for the password dialog.
        std::chrono::milliseconds directStart{10000};
        std::chrono::milliseconds pkexecStart{120000};
        // Well inside the guard's timeout, so a busy main loop is not taken for a hung one.
        std::chrono::milliseconds heartbeat{250};
    };

    // Starts the guard and waits until it holds the input (for tests: the lock asks through
    // EvdevTapRequest, which never waits). nullptr, with the cause in refusal,
    // when it could not: not started, the password dialog dismissed, not authorised, no agent,
    // no keyboard (or every keyboard held by another program), no answer in time.
    static std::unique_ptr<EvdevInputTap> create(const GuardLaunch& launch, TapScope scope,
                                                 InputFilterCallback callback, void* userData,
                                                 const Timing& timing, TapRefusal* refusal);
    // Starts the guard and sends it the opening records, without waiting: the handshake goes on
    // through readHandshake() (EvdevTapRequest does it from the main loop). nullptr, with the
    // cause in refusal, when the guard could not be started at all.
    static std::unique_ptr<EvdevInputTap> start(const GuardLaunch& launch, TapScope scope,
                                                InputFilterCallback callback, void* userData,
                                                const Timing& timing, TapRefusal* refusal);
    // How long the guard may take to hold the input, and the refusal once that has passed.
    static std::chrono::milliseconds startLimit(const GuardLaunch& launch, const Timing& timing);
    static TapRefusal timedOut(std::chrono::milliseconds limit);
    // Tells the guard to give everything back and leaves it to exit.
    ~EvdevInputTap() override;

    // --- the handshake ---------------------------------------------------------------------------
    // Reads what the guard has sent; true once it has answered (held the input, or not).
    bool readHandshake();
    bool handshakeOver() const { return listEnded_ || ended_; }
    // It holds the input, a keyboard among it.
    bool holdsInput() const { return listEnded_ && !ended_ && keyboards_ > 0; }
    bool hasEnded() const { return ended_; }
    void sendHeartbeatNow() { sendHeartbeat(); }
    int socket() const { return process_ ? process_->socket() : -1; }
    // The exit status of the program started, if it has ended.
    std::optional<int> exitStatusNow();
    // Why a handshake that is over gave no tap, from the exit status of the program started.
    TapRefusal refusalAfterHandshake(const GuardLaunch& launch, std::optional<int> exitCode);
    // Ends the program started (pkexec and its dialog, or a guard started directly).
    void abandon();

    void attach() override;
    void detach() override;
    void setEnabled(bool enabled) override;

    // The guard is running and speaking in step with us.
    bool isConnected() const { return process_ != nullptr && !ended_; }
    // Devices the guard holds now (not those it only observes).
    int heldDevices() const { return static_cast<int>(held_.size()); }
    pid_t guardPid() const { return process_ ? process_->pid() : -1; }

private:
    EvdevInputTap(std::unique_ptr<GuardProcess> process, TapScope scope,
                  InputFilterCallback callback, void* userData, const Timing& timing);
    bool sendMessage(const guard::Message& message);
    // Reads and handles what the guard sent; false once it has ended or fallen out of step.
    bool readAvailable();
    void handle(const guard::Record& record);
    void onReadable();
    void onErrors();
    void sendHeartbeat();
    // The guard is gone or speaks out of step: stop talking to it. Closing the socket makes a
    // guard that is still running give everything back.
    void end(const QString& why, TapLoss loss = TapLoss::ended);

    std::unique_ptr<GuardProcess> process_;
    const TapScope scope_;
    const InputFilterCallback callback_;
    void* const userData_;
    EvdevEventTranslator translator_;
    guard::StreamOrder order_{guard::Role::Guard};
    std::uint32_t nextSeq_ = 1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<QSocketNotifier> errorNotifier_;
    QTimer heartbeat_;
    static constexpr std::size_t kMaxPending = 4096;
    std::vector<guard::Record> pending_;
    bool everAttached_ = false;
    bool attached_ = false;
    bool enabled_ = true;
    bool listEnded_ = false;
    std::uint32_t keyboards_ = 0;
    bool ended_ = false;
    bool outOfStep_ = false;
    std::set<std::uint32_t> held_;
    QString failure_;
    std::optional<guard::ErrorCode> error_;
};

} // namespace pulcro
