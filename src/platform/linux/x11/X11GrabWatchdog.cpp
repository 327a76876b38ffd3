#include "X11GrabWatchdog.h"

#include "X11WatchdogProtocol.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace pulcro {

namespace proto = x11_watchdog;

namespace {

// How long the program may take to reach the display or to confirm a map.
constexpr auto kAnswerLimit = std::chrono::milliseconds(3000);

// Waits for the socket to become readable, up to the deadline.
bool waitReadable(int fd, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left.count()));
        if (r > 0)
            return true;
        if (r < 0 && errno != EINTR)
            return false;
    }
}

} // namespace

std::unique_ptr<X11GrabWatchdog> X11GrabWatchdog::start(const std::string& program) {
    if (program.empty())
        return nullptr;
    std::unique_ptr<X11GrabWatchdog> w(new X11GrabWatchdog(program));
    if (!w->spawn())
        return nullptr;
    return w;
}

X11GrabWatchdog::~X11GrabWatchdog() {
    stop();
}

bool X11GrabWatchdog::spawn() {
    int pair[2];
    // A socket rather than a pipe: a write to a watchdog that died must not raise SIGPIPE here.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDOUT_FILENO);
    // Nothing else of this process (the X connection, the settings file) reaches the program.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    std::string path = program_;
    char* argv[] = {path.data(), nullptr};
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pair[1]);
    if (rc != 0) {
        ::close(pair[0]);
        return false;
    }
    pid_ = pid;
    socket_ = pair[0];
    ::fcntl(socket_, F_SETFL, ::fcntl(socket_, F_GETFL) | O_NONBLOCK);

    // The program announces its window once it has made it on its own connection.
    proto::WindowId id = 0;
    std::size_t got = 0;
    const auto deadline = std::chrono::steady_clock::now() + kAnswerLimit;
    while (got < sizeof id && waitReadable(socket_, deadline)) {
        const ssize_t n = ::recv(socket_, reinterpret_cast<char*>(&id) + got, sizeof id - got, 0);
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN))
            break;
        if (n > 0)
            got += static_cast<std::size_t>(n);
    }
    if (got < sizeof id || id == XCB_NONE) {
        stop();
        return false;
    }
    window_ = id;
    return true;
}

void X11GrabWatchdog::stop() {
    if (socket_ >= 0)
        ::close(socket_);
    socket_ = -1;
    if (pid_ > 0) {
        // It would exit on the closed socket by itself; a stopped one must not keep us waiting.
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    pid_ = -1;
    window_ = XCB_NONE;
}

bool X11GrabWatchdog::send(char message) {
    if (socket_ < 0)
        return false;
    for (;;) {
        const ssize_t n = ::send(socket_, &message, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n == 1)
            return true;
        if (n < 0 && errno == EINTR)
            continue;
        // A full socket means the program has not read for a while: it is judging by then.
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

bool X11GrabWatchdog::readReports(bool waitForMapped) {
    const auto deadline = std::chrono::steady_clock::now() + kAnswerLimit;
    while (socket_ >= 0) {
        char buffer[64];
        const ssize_t n = ::recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            for (ssize_t i = 0; i < n; ++i) {
                if (buffer[i] == proto::kMapped && waitForMapped)
                    return true;
                // A release reported before a new map answers an earlier grab.
                if (buffer[i] == proto::kReleased && armed_ && !waitForMapped) {
                    armed_ = false;
                    fired_ = true;
                }
            }
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (waitForMapped && waitReadable(socket_, deadline))
                continue;
            return !waitForMapped;
        }
        // The program is gone, and with its connection the window and any grab on it.
        stop();
        if (armed_) {
            armed_ = false;
            fired_ = true;
        }
    }
    return false;
}

bool X11GrabWatchdog::arm(const std::function<bool(xcb_window_t)>& grab) {
    readReports(false);
    fired_ = false;
    if (socket_ < 0 && !spawn())
        return false;
    if (!send(proto::kMap) || !readReports(true))
        return false;
    armed_ = grab(window_);
    if (!armed_)
        send(proto::kUnmap);
    return armed_;
}

void X11GrabWatchdog::disarm() {
    armed_ = false;
    send(proto::kUnmap);
}

void X11GrabWatchdog::beat() {
    readReports(false);
    send(proto::kBeat);
}

bool X11GrabWatchdog::takeFired() {
    const bool fired = fired_;
    fired_ = false;
    return fired;
}

} // namespace pulcro
