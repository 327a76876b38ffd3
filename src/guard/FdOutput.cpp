#include "guard/FdOutput.h"

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace pulcro::guard {

void FdOutput::send(const RecordBytes& record) {
    if (closed_ || overrun_)
        return;
    if (queuedBytes() + record.size() > cap_ + kRecordsPastCap) {
        overrun_ = true;
        return;
    }
    // The written front goes once it is most of the buffer: each byte is moved at most once.
    if (head_ > 0 && head_ >= queued_.size() / 2) {
        queued_.erase(queued_.begin(), queued_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
    }
    // Written by the loop's flush once a pass: the events of one pass leave in one write.
    queued_.insert(queued_.end(), record.begin(), record.end());
}

bool FdOutput::flush() {
    while (hasQueued() && !closed_) {
        const std::uint8_t* from = queued_.data() + head_;
        const ssize_t n = socket_ ? ::send(fd_, from, queuedBytes(), MSG_DONTWAIT | MSG_NOSIGNAL)
                                  : ::write(fd_, from, queuedBytes());
        if (n > 0) {
            head_ += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        readerGone();
    }
    if (!hasQueued()) {
        queued_.clear();
        head_ = 0;
    }
    return !closed_;
}

void FdOutput::readerGone() {
    closed_ = true;
    queued_.clear();
    head_ = 0;
}

} // namespace pulcro::guard
