// Records for the engine, written to a non-blocking descriptor. A stopped engine must never block
// the guard: what the descriptor does not take waits here, and the guard keeps running its
// heartbeat timeout. One cap bounds every byte waiting, whatever the records: events stop being
// queued at the soft cap; past the hard cap (device records piling up under hotplug churn) the
// engine has stopped reading for good, and the loop gives everything back.
#pragma once

#include "guard/Guard.h"

#include <vector>

namespace pulcro::guard {

class FdOutput : public Output {
public:
    static constexpr std::size_t kDefaultCap = 256 * 1024;
    // Room above the soft cap for the records that are not events.
    static constexpr std::size_t kRecordsPastCap = 64 * kRecordSize;

    // `socket`: the descriptor is a socket, written with MSG_DONTWAIT so that its flags (shared
    // with whoever else holds it) stay as they are; otherwise it must be non-blocking already.
    explicit FdOutput(int fd, std::size_t cap = kDefaultCap, bool socket = false)
        : fd_(fd), cap_(cap), socket_(socket) {}

    // Queues the record; flush() writes it. Past the hard cap the record is dropped and the
    // output is overrun.
    void send(const RecordBytes& record) override;
    bool congested() const override { return queuedBytes() >= cap_; }
    bool overrun() const { return overrun_; }

    // Writes what the descriptor takes now; false once the reader has gone.
    bool flush();
    // The reader has gone (the descriptor said so): nothing more is written.
    void readerGone();
    bool hasQueued() const { return queuedBytes() != 0; }
    std::size_t queuedBytes() const { return queued_.size() - head_; }
    bool closed() const { return closed_; }
    int fd() const { return fd_; }

private:
    int fd_;
    std::size_t cap_;
    bool socket_;
    // The bytes not yet written are queued_[head_..]: a write moves head_, never the bytes.
    std::vector<std::uint8_t> queued_;
    std::size_t head_ = 0;
    bool closed_ = false;
    bool overrun_ = false;
};

} // namespace pulcro::guard
