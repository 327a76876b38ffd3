// pulcro-input-guard: holds the keyboards (and, when asked, the built-in pointing devices) for
// Pulcro during a cleaning lock. Started by Pulcro, often as root through pkexec, with its records
// on stdin and stdout; it takes no arguments and no paths from its peer.
#include "guard/FdOutput.h"
#include "guard/Guard.h"
#include "guard/GuardLoop.h"
#include "guard/UdevDeviceLayer.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

using namespace pulcro::guard;

int main(int argc, char**) {
    if (argc > 1) {
        std::fprintf(stderr, "pulcro-input-guard: takes no arguments\n");
        return 64;
    }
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
    const int signalFd = signalfd(-1, &stops, SFD_CLOEXEC | SFD_NONBLOCK);

    for (int fd : {STDIN_FILENO, STDOUT_FILENO})
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);

    auto layer = UdevDeviceLayer::create();
    if (!layer) {
        std::fprintf(stderr, "pulcro-input-guard: udev is not available\n");
        return 3;
    }
    FdOutput out(STDOUT_FILENO);
    int code = 0;
    {
        Guard guard(*layer, out);
        GuardLoop(guard, *layer, out, STDIN_FILENO, signalFd).run();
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
