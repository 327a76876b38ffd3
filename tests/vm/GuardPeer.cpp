/*
 * Runs the guard program as a child process and exchanges fixed-size records with it over pipes.
 * GuardPeer is the test's end: it starts either the guard itself or this same executable as a
 * helper, whose body is runPeer(), standing between test and guard. The helper greets the guard,
 * keeps its heartbeat going and relays records both ways. Closing the test's end travels down the
 * chain: the helper closes the guard's input, waits for the guard to end and passes on its exit
 * status.
 */
#include "GuardPeer.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

using namespace pulcro::guard;

namespace pulcro::vmtest {

namespace {

// A pipe may take only part of the data, so this goes on from where the last write stopped; false
// means an error, with part possibly written.
bool writeAll(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Starts `argv` with its stdin and stdout on new pipes; stderr is shared. As nobody when
// `unprivileged`.
pid_t spawn(const std::vector<const char*>& argv, int& toChild, int& fromChild,
            bool unprivileged = false) {
    int in[2], out[2];
    // Close-on-exec keeps the parent's ends out of the new program, which would otherwise hold its
    // own stdin open and never see it end. The copies dup2 makes lose the flag.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        constexpr uid_t kNobody = 65534;
        // The user id goes last, because without root the groups can no longer be changed. Exit
        // status 126 means this failed, 127 that the program could not be run.
        if (unprivileged &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(126);
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::execv(argv[0], const_cast<char* const*>(argv.data()));
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    toChild = in[1];
    fromChild = out[0];
    return pid;
}

} // namespace

// Returns the guard's exit status, 128 plus the signal number if one killed it (137 for SIGKILL),
// or 120 if it could not be started. SIGPIPE is ignored so that writing to a dead guard does not
// end the helper before it reports that status.
int runPeer(const char* guardPath, bool blockPointers) {
    ::signal(SIGPIPE, SIG_IGN);
    int toGuard = -1, fromGuard = -1;
    const pid_t guard = spawn({guardPath, nullptr}, toGuard, fromGuard);
    if (guard < 0)
        return 120;
    // One count numbers the helper's own messages and the relayed ones, so the guard sees a single
    // unbroken sequence.
    std::uint32_t seq = 1;
    auto send = [&](const Message& m) {
        const RecordBytes b = encode(seq++, m);
        return writeAll(toGuard, b.data(), b.size());
    };
    send(Hello{Role::Engine});
    send(Configure{blockPointers});
    auto lastBeat = std::chrono::steady_clock::now();
    std::vector<std::uint8_t> fromTest;
    bool testOpen = true;
    while (true) {
        // poll skips a negative descriptor, so a closed stdin does not wake the loop again and
        // again. The 50 ms limit lets the heartbeat check below run even when nothing arrives.
        pollfd fds[2] = {{testOpen ? STDIN_FILENO : -1, POLLIN, 0}, {fromGuard, POLLIN, 0}};
        ::poll(fds, 2, 50);
        if (fds[0].revents) {
            std::uint8_t buf[512];
            const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
            if (n <= 0) {
                testOpen = false;
                ::close(toGuard); // the guard sees Pulcro go
            } else {
                fromTest.insert(fromTest.end(), buf, buf + n);
                // A read can end in the middle of a record; the rest stays in fromTest until more
                // bytes come.
                while (fromTest.size() >= kRecordSize) {
                    RecordBytes b;
                    std::memcpy(b.data(), fromTest.data(), kRecordSize);
                    fromTest.erase(fromTest.begin(), fromTest.begin() + kRecordSize);
                    if (auto r = decode(b); r.record)
                        send(r.record->message);
                }
            }
        }
        if (fds[1].revents) {
            std::uint8_t buf[4096];
            const ssize_t n = ::read(fromGuard, buf, sizeof buf);
            if (n <= 0)
                break;
            writeAll(STDOUT_FILENO, buf, static_cast<std::size_t>(n));
        }
        const auto now = std::chrono::steady_clock::now();
        if (testOpen && now - lastBeat >= std::chrono::milliseconds(200)) {
            send(Heartbeat{});
            lastBeat = now;
        }
    }
    int status = 0;
    ::waitpid(guard, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Only Peer mode greets the guard and beats for it; in the other modes the test must send those
// records itself, and blockPointers has no effect.
GuardPeer::GuardPeer(Mode mode, bool blockPointers) : mode_(mode) {
    if (mode == Mode::Peer)
        pid_ = spawn(
            {"/proc/self/exe", "--peer", PULCRO_GUARD_PATH, blockPointers ? "1" : "0", nullptr},
            toFd_, fromFd_);
    else
        pid_ = spawn({PULCRO_GUARD_PATH, nullptr}, toFd_, fromFd_, mode == Mode::Unprivileged);
    ::fcntl(fromFd_, F_SETFL, O_NONBLOCK);
}

GuardPeer::~GuardPeer() {
    closeInput();
    if (waitExit(std::chrono::milliseconds(3000)) < 0 && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (fromFd_ >= 0)
        ::close(fromFd_);
}

void GuardPeer::send(const Message& message) {
    // In Peer mode the number is a mere 0, since the helper numbers the message anew.
    const RecordBytes b = encode(mode_ != Mode::Peer ? directSeq_++ : 0, message);
    writeAll(toFd_, b.data(), b.size());
}

// In Peer mode the helper decodes these bytes first and drops records that fail, so malformed ones
// reach the guard only in the direct modes.
void GuardPeer::sendRaw(const std::vector<std::uint8_t>& bytes) {
    writeAll(toFd_, bytes.data(), bytes.size());
}

// Returns true only if at least one new record was accepted; a timeout, the end of the stream or a
// partial record gives false.
bool GuardPeer::readSome(int timeoutMs) {
    // At the end of the stream poll would return at once, so a sleep of at most 5 ms keeps
    // callers' loops from spinning.
    if (eof_) {
        ::poll(nullptr, 0, std::min(timeoutMs, 5));
        return false;
    }
    pollfd p{fromFd_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0)
        return false;
    std::uint8_t buf[4096];
    const ssize_t n = ::read(fromFd_, buf, sizeof buf);
    if (n <= 0) {
        eof_ = n == 0;
        return false;
    }
    partial_.insert(partial_.end(), buf, buf + n);
    bool any = false;
    while (partial_.size() >= kRecordSize) {
        RecordBytes b;
        std::memcpy(b.data(), partial_.data(), kRecordSize);
        partial_.erase(partial_.begin(), partial_.begin() + kRecordSize);
        const DecodeResult r = decode(b);
        if (r.record && order_.accept(*r.record)) {
            records_.push_back(*r.record);
            any = true;
        }
    }
    return any;
}

// Searches from the first record kept, so one that arrived before the call also matches, and a
// repeated wait can find the same record again.
bool GuardPeer::waitFor(const std::function<bool(const Record&)>& match,
                        std::chrono::milliseconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    std::size_t seen = 0;
    while (true) {
        for (; seen < records_.size(); ++seen)
            if (match(records_[seen]))
                return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        readSome(static_cast<int>(left.count()));
    }
}

void GuardPeer::closeInput() {
    if (toFd_ >= 0)
        ::close(toFd_);
    toFd_ = -1;
}

// Gives -1 if the child still runs at the deadline. The status is kept because a child can be
// reaped only once, and the destructor asks again.
int GuardPeer::waitExit(std::chrono::milliseconds within) {
    if (exited_)
        return status_;
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (true) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return status_;
        }
        if (std::chrono::steady_clock::now() > deadline)
            return -1;
        readSome(5); // keeps the pipe drained while waiting, and paces the loop
    }
}

} // namespace pulcro::vmtest
