// pulcro-input-guard: holds the keyboards (and, when asked, the built-in pointing devices) for
// Pulcro during a cleaning lock. Started by Pulcro, often as root through pkexec, with its records
// on stdin and stdout; it takes no arguments and no paths from its peer.
#include "guard/FdOutput.h"
#include "guard/Guard.h"
#include "guard/GuardLoop.h"
#include "guard/LogindSession.h"
#include "guard/UdevDeviceLayer.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

using namespace pulcro::guard;

namespace {

bool isSocket(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

// Non-blocking reads and writes without changing the descriptions the guard was handed (they
// are its caller's too): sockets take MSG_DONTWAIT; anything else is switched for the guard's
// run and switched back before it exits.
class NonBlocking {
public:
    explicit NonBlocking(int fd) : fd_(fd), socket_(isSocket(fd)) {
        if (socket_)
            return;
        flags_ = ::fcntl(fd_, F_GETFL);
        if (flags_ >= 0 && !(flags_ & O_NONBLOCK))
            ::fcntl(fd_, F_SETFL, flags_ | O_NONBLOCK);
    }
    ~NonBlocking() {
        if (!socket_ && flags_ >= 0 && !(flags_ & O_NONBLOCK))
            ::fcntl(fd_, F_SETFL, flags_);
    }
    NonBlocking(const NonBlocking&) = delete;
    NonBlocking& operator=(const NonBlocking&) = delete;
    bool socket() const { return socket_; }

private:
    int fd_;
    bool socket_;
    int flags_ = -1;
};

// The user Pulcro runs for: pkexec's caller when started through it, else whoever started us.
uid_t callerUid() {
    if (::getuid() == 0) {
        if (const char* text = std::getenv("PKEXEC_UID")) {
            char* end = nullptr;
            errno = 0;
            const unsigned long uid = std::strtoul(text, &end, 10);
            if (errno == 0 && end != text && *end == '\0' && uid < static_cast<uid_t>(-1))
                return static_cast<uid_t>(uid);
        }
    }
    return ::getuid();
}

} // namespace

int main(int argc, char**) {
    if (argc > 1) {
        std::fprintf(stderr, "pulcro-input-guard: takes no arguments\n");
        return 64;
    }
    // Started directly, the guard may inherit whatever its caller left open: it keeps only its
    // standard descriptors.
    ::close_range(3, ~0U, 0);
    // What the guard holds in memory is what is being typed: no core dump may write it to disk,
    // and no other process of the user may read it.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    umask(077);
    if (chdir("/") != 0)
        return 3;

    std::signal(SIGPIPE, SIG_IGN);
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGHUP);
    sigprocmask(SIG_BLOCK, &stops, nullptr);
    // Blocked, the stop signals arrive only through this descriptor: without it they would be
    // lost, and a guard that cannot be stopped must not start.
    const int signalFd = signalfd(-1, &stops, SFD_CLOEXEC | SFD_NONBLOCK);
    if (signalFd < 0) {
        std::perror("pulcro-input-guard: signalfd");
        return 3;
    }

    const NonBlocking in(STDIN_FILENO);
    const NonBlocking outFlags(STDOUT_FILENO);

    auto layer = UdevDeviceLayer::create();
    if (!layer) {
        std::fprintf(stderr, "pulcro-input-guard: udev is not available\n");
        return 3;
    }
    // Only the devices of the caller's seat are held, and only while its session is the active
    // one: a user switch or a screen lock gives everything back even if Pulcro does not.
    // The caller is the parent in both modes: pkexec execs the guard in its own process.
    const uid_t uid = callerUid();
    LogindSession::Lookup session =
        LogindSession::find(uid, ::getppid(), LogindSession::systemBusAddress());
    using Outcome = LogindSession::Lookup::Outcome;
    if (session.outcome == Outcome::noLogind)
        std::fprintf(stderr, "pulcro-input-guard: %s; holding seat0's devices\n",
                     session.reason.c_str());
    FdOutput out(STDOUT_FILENO, FdOutput::kDefaultCap, outFlags.socket());
    int code = 0;
    {
        Guard::Options options;
        options.seat = session.seat;
        Guard guard(*layer, out, options);
        if (session.outcome == Outcome::inactive)
            guard.refuse(ErrorCode::SessionEnded, session.reason);
        else if (session.outcome == Outcome::noSession)
            guard.refuse(ErrorCode::NoSession, session.reason);
        else if (session.outcome == Outcome::failed)
            guard.refuse(ErrorCode::SessionUnknown, session.reason);
        GuardLoop(guard, *layer, out, STDIN_FILENO, signalFd, in.socket(), session.watch.get())
            .run();
        std::fprintf(stderr, "pulcro-input-guard: %s\n", guard.exitReason().c_str());
        switch (guard.exit()) {
        case Guard::Exit::ProtocolError:
            code = 2;
            break;
        case Guard::Exit::SetupError:
            code = 3;
            break;
        default:
            code = 0;
        }
    }
    return code;
}
