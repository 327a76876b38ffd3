#include "GuardProcess.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace pulcro {

namespace {

int openPidfd(pid_t pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

// What is kept of the program's standard error: enough for pkexec's last lines.
constexpr qsizetype kErrorTail = 4096;

// The environment for the program: ours, with LC_ALL=C in place of any LC_ALL when asked.
std::vector<QByteArray> environmentFor(bool cLocale) {
    std::vector<QByteArray> out;
    for (char** e = environ; *e; ++e) {
        if (cLocale && std::strncmp(*e, "LC_ALL=", 7) == 0)
            continue;
        out.emplace_back(*e);
    }
    if (cLocale)
        out.emplace_back("LC_ALL=C");
    return out;
}

int statusToCode(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

} // namespace

std::unique_ptr<GuardProcess> GuardProcess::start(const QString& program,
                                                  const QStringList& arguments, bool cLocale,
                                                  QString* error) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return nullptr;
    };
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return fail(QStringLiteral("no socket for the input guard: %1")
                        .arg(QString::fromLocal8Bit(std::strerror(errno))));
    const int ours = pair[0];
    const int theirs = pair[1];
    // Its standard error comes to us. Their end never blocks: a guard writing while Pulcro is
    // stopped loses the line rather than waiting, and gives the input back on time.
    int errorPipe[2];
    if (::pipe2(errorPipe, O_CLOEXEC) != 0) {
        ::close(ours);
        ::close(theirs);
        return fail(QStringLiteral("no pipe for the input guard: %1")
                        .arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
    ::fcntl(errorPipe[0], F_SETFL, ::fcntl(errorPipe[0], F_GETFL) | O_NONBLOCK);
    ::fcntl(errorPipe[1], F_SETFL, ::fcntl(errorPipe[1], F_GETFL) | O_NONBLOCK);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, theirs, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, theirs, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errorPipe[1], STDERR_FILENO);

    const QByteArray path = program.toLocal8Bit();
    std::vector<QByteArray> storage;
    storage.push_back(path);
    for (const QString& a : arguments)
        storage.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> environment = environmentFor(cLocale);
    std::vector<char*> envp;
    for (QByteArray& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = -1;
    const int rc =
        ::posix_spawn(&pid, path.constData(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(theirs);
    ::close(errorPipe[1]);
    if (rc != 0) {
        ::close(ours);
        ::close(errorPipe[0]);
        return fail(QStringLiteral("%1 could not be started: %2")
                        .arg(program, QString::fromLocal8Bit(std::strerror(rc))));
    }
    // Non-blocking from here: the main loop never waits on the guard.
    const int flags = ::fcntl(ours, F_GETFL);
    ::fcntl(ours, F_SETFL, flags | O_NONBLOCK);
    return std::unique_ptr<GuardProcess>(new GuardProcess(pid, openPidfd(pid), ours, errorPipe[0]));
}

GuardProcess::~GuardProcess() {
    closeSocket();
    // What it wrote last is passed on; later lines are lost (the guard ignores SIGPIPE).
    forwardErrors();
    closeErrors();
    if (reaped_) {
        if (pidfd_ >= 0)
            ::close(pidfd_);
        return;
    }
    if (waitExit(0)) {
        ::close(pidfd_);
        return;
    }
    // The guard exits as soon as it has given the devices back; a guard running as root cannot
    // be signalled by us anyway. Reap it where nothing waits for it.
    const pid_t pid = pid_;
    const int pidfd = pidfd_;
    std::thread([pid, pidfd] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (pidfd >= 0)
            ::close(pidfd);
    }).detach();
}

bool GuardProcess::send(const guard::RecordBytes& record) {
    if (socket_ < 0)
        return false;
    const ssize_t n = ::send(socket_, record.data(), record.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    // A partial record would put the two sides out of step for good: treat it as a failure.
    return n == static_cast<ssize_t>(record.size());
}

GuardProcess::ReadResult GuardProcess::read(std::vector<guard::RecordBytes>& out) {
    if (socket_ < 0)
        return ReadResult::ended;
    std::uint8_t buffer[guard::kRecordSize * 64];
    for (;;) {
        const ssize_t n = ::recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n == 0)
            return ReadResult::ended;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return ReadResult::drained;
            return ReadResult::ended;
        }
        framer_.feed(std::span(buffer, static_cast<std::size_t>(n)),
                     [&out](const guard::RecordBytes& r) {
                         out.push_back(r);
                         return true;
                     });
    }
}

bool GuardProcess::waitReadable(int timeoutMs) const {
    if (socket_ < 0)
        return true;
    pollfd p{socket_, POLLIN, 0};
    int rc;
    while ((rc = ::poll(&p, 1, timeoutMs)) < 0 && errno == EINTR) {
    }
    return rc > 0;
}

std::optional<int> GuardProcess::waitExit(int timeoutMs) {
    if (reaped_)
        return std::nullopt;
    if (pidfd_ >= 0) {
        pollfd p{pidfd_, POLLIN, 0};
        int rc;
        while ((rc = ::poll(&p, 1, timeoutMs)) < 0 && errno == EINTR) {
        }
        if (rc <= 0)
            return std::nullopt;
    }
    int status = 0;
    pid_t r;
    while ((r = ::waitpid(pid_, &status, pidfd_ >= 0 ? 0 : WNOHANG)) < 0 && errno == EINTR) {
    }
    if (r != pid_)
        return std::nullopt;
    reaped_ = true;
    return statusToCode(status);
}

void GuardProcess::forwardErrors() {
    if (errors_ < 0)
        return;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(errors_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (n <= 0) {
            closeErrors();
            return;
        }
        // Passed on as written, as when the program wrote to Pulcro's standard error itself.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(STDERR_FILENO, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                break;
            done += w;
        }
        errorTail_.append(buffer, n);
        if (errorTail_.size() > kErrorTail)
            errorTail_.remove(0, errorTail_.size() - kErrorTail);
    }
}

void GuardProcess::closeErrors() {
    if (errors_ < 0)
        return;
    ::close(errors_);
    errors_ = -1;
}

void GuardProcess::closeSocket() {
    if (socket_ < 0)
        return;
    ::close(socket_);
    socket_ = -1;
}

} // namespace pulcro
