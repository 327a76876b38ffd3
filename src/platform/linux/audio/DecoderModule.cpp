#include "DecoderModule.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>

namespace pulcro {

namespace {

// The longest clip accepted back from the child: a minute of stereo at 192 kHz. Anything
// claiming more is not one of our clips.
constexpr std::uint64_t kMaxSamples = 60ull * 192000 * DecodedClip::channels;
constexpr std::uint32_t kMaxPath = 4096;

bool sendAll(int fd, const void* data, std::size_t n) {
    const auto* p = static_cast<const char*>(data);
    while (n > 0) {
        // MSG_NOSIGNAL: a child that has gone is an error here, never a SIGPIPE.
        const ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// Reads exactly n bytes, before the deadline when one is given; false on end of file, error or
// time out.
bool receiveAll(int fd, void* data, std::size_t n,
                std::optional<std::chrono::steady_clock::time_point> deadline) {
    auto* p = static_cast<char*>(data);
    while (n > 0) {
        if (deadline) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  *deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0)
                return false;
            pollfd pfd{fd, POLLIN, 0};
            const int ready = ::poll(&pfd, 1, static_cast<int>(left));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                return false;
        }
        const ssize_t r = ::recv(fd, p, n, 0);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        p += r;
        n -= static_cast<std::size_t>(r);
    }
    return true;
}

// The child: loads the module, then answers each request (rate, path length, path) with the
// sample count and the samples (a count of 0: not decodable) until Pulcro closes its end. It
// never returns and runs no code of the parent's (no atexit handler, no Qt, no stdio).
[[noreturn]] void serveInChild(const char* module, int channel) {
    // Gone with Pulcro; holds none of Pulcro's descriptors (its display, its buses, an input
    // guard's pipes) beyond its channel.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (channel != 3) {
        ::dup2(channel, 3);
        channel = 3;
    }
    ::close_range(4, ~0u, 0);
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
    }
    using Entry = bool (*)(const char*, int, DecodedClip*);
    void* handle = ::dlopen(module, RTLD_NOW | RTLD_LOCAL);
    auto entry = handle ? reinterpret_cast<Entry>(::dlsym(handle, "pulcro_decode_clip")) : nullptr;
    if (!entry)
        ::_exit(1);
    for (;;) {
        std::uint32_t request[2];
        if (!receiveAll(channel, request, sizeof request, std::nullopt))
            ::_exit(0);
        if (request[1] == 0 || request[1] > kMaxPath)
            ::_exit(1);
        std::string path(request[1], '\0');
        if (!receiveAll(channel, path.data(), path.size(), std::nullopt))
            ::_exit(1);
        DecodedClip clip;
        const bool decoded = entry(path.c_str(), static_cast<int>(request[0]), &clip);
        const std::uint64_t count = decoded ? clip.samples.size() : 0;
        if (!sendAll(channel, &count, sizeof count) ||
            !sendAll(channel, clip.samples.data(), count * sizeof(float)))
            ::_exit(1);
    }
}

} // namespace

DecoderModule::~DecoderModule() {
    finish();
}

bool DecoderModule::startChild() {
    if (path_.empty() || ::access(path_.c_str(), R_OK) != 0)
        return false;
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return false;
    // What the child needs is copied before the fork: after it, the child only calls functions
    // that are safe there.
    const std::string module = path_;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (child == 0) {
        ::close(fds[0]);
        serveInChild(module.c_str(), fds[1]);
    }
    ::close(fds[1]);
    child_ = child;
    channel_ = fds[0];
    ++started_;
    return true;
}

void DecoderModule::endChild(bool kill) {
    if (child_ <= 0)
        return;
    ::close(channel_);
    channel_ = -1;
    // Closing its channel ends it; one that does not end at once is killed.
    int status = 0;
    for (int tries = 0; ::waitpid(child_, &status, WNOHANG) == 0; ++tries) {
        if (kill || tries >= 200) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, &status, 0);
            break;
        }
        ::usleep(1000);
    }
    child_ = -1;
}

void DecoderModule::finish() {
    endChild(false);
}

std::optional<DecodedClip> DecoderModule::decode(const std::string& file, int sampleRate) {
    if (file.empty() || file.size() > kMaxPath || sampleRate <= 0)
        return std::nullopt;
    if (child_ <= 0 && !startChild())
        return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    const std::uint32_t request[2] = {static_cast<std::uint32_t>(sampleRate),
                                      static_cast<std::uint32_t>(file.size())};
    std::uint64_t count = 0;
    if (!sendAll(channel_, request, sizeof request) ||
        !sendAll(channel_, file.data(), file.size()) ||
        !receiveAll(channel_, &count, sizeof count, deadline) || count > kMaxSamples ||
        count % DecodedClip::channels != 0) {
        // Gone, stuck or talking nonsense: ended; a later decode starts a new one.
        endChild(true);
        return std::nullopt;
    }
    if (count == 0)
        return std::nullopt;
    DecodedClip clip;
    clip.sampleRate = sampleRate;
    clip.samples.resize(count);
    if (!receiveAll(channel_, clip.samples.data(), count * sizeof(float), deadline)) {
        endChild(true);
        return std::nullopt;
    }
    return clip;
}

} // namespace pulcro
