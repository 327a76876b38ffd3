/*
 * Carries a wake-up to the main loop through an eventfd: the write in wake() makes the descriptor
 * readable, the notifier fires onReadable(), and that runs the drain callback.
 */
#include "QtMainQueue.h"

#include <QSocketNotifier>

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace pulcro {

QtMainQueue::QtMainQueue(QObject* parent) : QObject(parent) {
    fd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd_ >= 0) {
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &QtMainQueue::onReadable);
    }
}

QtMainQueue::~QtMainQueue() {
    // The notifier goes first, so that it does not watch a closed descriptor.
    delete notifier_;
    if (fd_ >= 0)
        ::close(fd_);
}

void QtMainQueue::setDrainCallback(Callback callback, void* userData) {
    callback_ = callback;
    userData_ = userData;
}

void QtMainQueue::wake() {
    if (fd_ < 0)
        return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto n = ::write(fd_, &one, sizeof one);
}

void QtMainQueue::onReadable() {
    std::uint64_t count = 0;
    // Reading resets the counter before the callback runs, so a wake during the drain triggers
    // another round.
    [[maybe_unused]] const auto n = ::read(fd_, &count, sizeof count);
    if (callback_)
        callback_(userData_);
}

} // namespace pulcro
