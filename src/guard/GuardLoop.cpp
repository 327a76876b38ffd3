#include "guard/GuardLoop.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <vector>

namespace pulcro::guard {

namespace {
// stdin, stdout, the signals, udev's hotplug, the device folder, the session; then one per
// device.
constexpr std::size_t kFixed = 6;
} // namespace

void GuardLoop::run() {
    std::vector<pollfd> fds;
    std::vector<std::uint32_t> ids;
    std::array<std::uint8_t, 4096> buffer;
    while (guard_.exit() == Guard::Exit::Running) {
        fds.clear();
        ids.clear();
        fds.push_back({inFd_, POLLIN, 0});
        // POLLERR on the write end tells that the engine's read end is closed.
        fds.push_back({out_.closed() ? -1 : out_.fd(),
                       static_cast<short>(out_.hasQueued() ? POLLOUT : 0), 0});
        fds.push_back({signalFd_, POLLIN, 0});
        fds.push_back({layer_.hotplugFd(), POLLIN, 0});
        fds.push_back({layer_.nodeWatchFd(), POLLIN, 0});
        fds.push_back({session_ ? session_->fd() : -1, POLLIN, 0});
        for (const auto& [id, fd] : guard_.deviceFds()) {
            fds.push_back({fd, POLLIN, 0});
            ids.push_back(id);
        }
        const std::int64_t dueUs = guard_.nextTickInUs();
        const int timeoutMs = dueUs < 0 ? -1 : static_cast<int>((dueUs + 999) / 1000);
        if (::poll(fds.data(), fds.size(), timeoutMs) < 0 && errno != EINTR) {
            guard_.onSignal(SIGTERM);
            break;
        }

        if (fds[2].revents & POLLIN) {
            signalfd_siginfo info{};
            if (::read(signalFd_, &info, sizeof info) == sizeof info)
                guard_.onSignal(static_cast<int>(info.ssi_signo));
        }
        // A user switch or the screen locked: everything goes back before anything else is read.
        if ((fds[5].revents & (POLLIN | POLLHUP | POLLERR)) && !session_->stillActive()) {
            guard_.onSessionInactive();
            break;
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = inSocket_ ? ::recv(inFd_, buffer.data(), buffer.size(), MSG_DONTWAIT)
                                        : ::read(inFd_, buffer.data(), buffer.size());
            if (n > 0)
                guard_.onInput(std::span(buffer.data(), static_cast<std::size_t>(n)));
            else if (n == 0 || (errno != EAGAIN && errno != EINTR))
                guard_.onEndOfInput();
        }
        // A new node is taken before udev's description of it is read.
        if (fds[4].revents & POLLIN)
            guard_.onNewNodes();
        if (fds[3].revents & POLLIN)
            guard_.onHotplug();
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (fds[kFixed + i].revents & (POLLIN | POLLERR | POLLHUP))
                guard_.onDeviceReadable(ids[i]);
        const bool wasTimedOut = guard_.heartbeatTimedOut();
        guard_.onTick();
        // Said now, on the stderr the guard shares with Pulcro: Pulcro itself can only say so
        // once its main loop runs again.
        if (!wasTimedOut && guard_.heartbeatTimedOut())
            std::fprintf(stderr, "pulcro-input-guard: Pulcro went silent; gave the input back "
                                 "until it answers\n");
        // What this pass queued leaves in one write, before the next wait.
        if (fds[1].revents & (POLLERR | POLLHUP))
            out_.readerGone();
        if (out_.overrun())
            guard_.onOutputOverrun();
        else if (!out_.flush())
            guard_.onOutputClosed();
    }
    // The last record (Released or Error) goes out if the pipe takes it now; a stopped engine
    // never holds the exit.
    out_.flush();
}

} // namespace pulcro::guard
