#include "guard/FdOutput.h"

#include <cerrno>
#include <unistd.h>

namespace pulcro::guard {

void FdOutput::send(const RecordBytes& record) {
    if (closed_)
        return;
    // Written by the loop's flush once a pass: the events of one pass leave in one write.
    queued_.insert(queued_.end(), record.begin(), record.end());
}

bool FdOutput::flush() {
    while (!queued_.empty() && !closed_) {
        const ssize_t n = ::write(fd_, queued_.data(), queued_.size());
        if (n > 0) {
            queued_.erase(queued_.begin(), queued_.begin() + n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        closed_ = true;
        queued_.clear();
    }
    return !closed_;
}

} // namespace pulcro::guard
