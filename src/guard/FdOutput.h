// Records for the engine, written to a non-blocking descriptor. A stopped engine must never block
// the guard: what the pipe does not take waits here, up to a bound, and the guard keeps running
// its heartbeat timeout.
#pragma once

#include "guard/Guard.h"

#include <vector>

namespace pulcro::guard {

class FdOutput : public Output {
public:
    explicit FdOutput(int fd, std::size_t maxQueued = 256 * 1024)
        : fd_(fd), maxQueued_(maxQueued) {}

    // Queues the record; flush() writes it.
    void send(const RecordBytes& record) override;
    bool congested() const override { return queued_.size() >= maxQueued_; }

    // Writes what the descriptor takes now; false once the reader has gone.
    bool flush();
    // The reader has gone (the descriptor said so): nothing more is written.
    void readerGone() {
        closed_ = true;
        queued_.clear();
    }
    bool hasQueued() const { return !queued_.empty(); }
    bool closed() const { return closed_; }
    int fd() const { return fd_; }

private:
    int fd_;
    std::size_t maxQueued_;
    std::vector<std::uint8_t> queued_;
    bool closed_ = false;
};

} // namespace pulcro::guard
