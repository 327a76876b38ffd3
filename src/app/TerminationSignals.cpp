/*
 * Turns asynchronous signals into Qt signal emissions through a non-blocking pipe. The handler and
 * the object share only the two file-level descriptors, since a C handler gets no object pointer.
 * The constructor publishes the pipe before it installs the handlers and the destructor undoes
 * both in reverse, so a handler finds either a usable write end or -1.
 */
#include "TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace pulcro {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe's ends; -1 while no instance exists. Read by the handler, so plain ints.
volatile sig_atomic_t gReadEnd = -1;
volatile sig_atomic_t gWriteEnd = -1;

extern "C" void onTerminationSignal(int signalNumber) {
    // write() may change errno, which the interrupted code could be about to read.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    if (gWriteEnd >= 0) {
        // Non-blocking: a full pipe already holds a wake-up.
        [[maybe_unused]] const ssize_t n = ::write(gWriteEnd, &byte, 1);
    }
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    int ends[2];
    // A second instance stops here with notifier_ null, so its destructor leaves the first one's
    // pipe and handlers alone.
    if (gWriteEnd >= 0 || ::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    gReadEnd = ends[0];
    gWriteEnd = ends[1];
    notifier_ = new QSocketNotifier(ends[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::drain);

    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int s : kSignals)
        ::sigaction(s, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
    if (!notifier_)
        return;
    for (int s : kSignals)
        ::signal(s, SIG_DFL);
    delete notifier_;
    notifier_ = nullptr;
    const int readEnd = gReadEnd;
    const int writeEnd = gWriteEnd;
    gWriteEnd = -1;
    gReadEnd = -1;
    ::close(writeEnd);
    ::close(readEnd);
}

void TerminationSignals::drain() {
    unsigned char byte = 0;
    // Ends when the empty pipe returns -1; several waiting signals give one emission each.
    while (::read(gReadEnd, &byte, 1) == 1)
        emit received(byte);
}

} // namespace pulcro
