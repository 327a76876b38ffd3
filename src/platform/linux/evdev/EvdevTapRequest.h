#pragma once

#include "EvdevInputTap.h"
#include "platform/InputTap.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <memory>

namespace pulcro {

// A lock asking the input guard for the input, from the main loop: the window goes on drawing
// while pkexec shows its password dialog and the guard opens the devices. Answers once: the tap
// when the guard holds the input, else nullptr with the reason in the refusal given. Destroyed
// before that, it ends pkexec (and its dialog) and the guard, and never answers. Main thread.
class EvdevTapRequest final : public QObject, public PendingTap {
public:
    EvdevTapRequest(std::unique_ptr<EvdevInputTap> tap, GuardLaunch launch,
                    const EvdevInputTap::Timing& timing, TapAnswer answer, TapRefusal* refusal);
    ~EvdevTapRequest() override;

private:
    void onReadable();
    // The guard ended without holding the input: its exit status says why (pkexec's dialog
    // dismissed, not authorised), so wait a little for it, from the main loop.
    void awaitExit();
    void refuse(const TapRefusal& why);
    void answer(std::unique_ptr<InputTap> tap);

    std::unique_ptr<EvdevInputTap> tap_;
    const GuardLaunch launch_;
    TapAnswer answer_;
    TapRefusal* const refusal_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer heartbeat_;
    QTimer deadline_;
    QTimer exitPoll_;
    int exitPolls_ = 0;
};

} // namespace pulcro
