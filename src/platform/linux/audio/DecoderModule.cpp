#include "DecoderModule.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>

namespace pulcro {

namespace {

// The longest clip accepted back from a child: a minute of stereo at 192 kHz. Anything claiming
// more is not one of our clips.
constexpr std::uint64_t kMaxSamples = 60ull * 192000 * DecodedClip::channels;

bool writeAll(int fd, const void* data, std::size_t n) {
    const auto* p = static_cast<const char*>(data);
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// Reads exactly n bytes before the deadline; false on end of file, error or time out.
bool readAll(int fd, void* data, std::size_t n, std::chrono::steady_clock::time_point deadline) {
    auto* p = static_cast<char*>(data);
    while (n > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
            return false;
        pollfd pfd{fd, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t r = ::read(fd, p, n);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        p += r;
        n -= static_cast<std::size_t>(r);
    }
    return true;
}

// The child: loads the module, decodes, writes the sample count and the samples to out, ends.
// It never returns, and runs no code of the parent's (no atexit handler, no Qt, no stdio).
[[noreturn]] void decodeInChild(const char* module, const char* file, int rate, int out) {
    // Gone with Pulcro; holds none of Pulcro's descriptors (its display, its buses, an input
    // guard's pipes) beyond the answer's pipe.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (out != 3) {
        ::dup2(out, 3);
        out = 3;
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
    DecodedClip clip;
    if (!entry || !entry(file, rate, &clip))
        ::_exit(1);
    const std::uint64_t count = clip.samples.size();
    const bool sent = writeAll(out, &count, sizeof count) &&
                      writeAll(out, clip.samples.data(), count * sizeof(float));
    ::_exit(sent ? 0 : 1);
}

} // namespace

std::optional<DecodedClip> DecoderModule::decode(const std::string& file, int sampleRate) {
    if (path_.empty() || ::access(path_.c_str(), R_OK) != 0)
        return std::nullopt;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return std::nullopt;
    // What the child needs is copied before the fork: after it, the child only calls functions
    // that are safe there.
    const std::string module = path_;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(fds[0]);
        decodeInChild(module.c_str(), file.c_str(), sampleRate, fds[1]);
    }
    ++started_;
    ::close(fds[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    std::optional<DecodedClip> result;
    std::uint64_t count = 0;
    if (readAll(fds[0], &count, sizeof count, deadline) && count > 0 && count <= kMaxSamples &&
        count % DecodedClip::channels == 0) {
        DecodedClip clip;
        clip.sampleRate = sampleRate;
        clip.samples.resize(count);
        if (readAll(fds[0], clip.samples.data(), count * sizeof(float), deadline))
            result = std::move(clip);
    }
    ::close(fds[0]);
    // Whatever it did, the child is ended and reaped here: no zombie, no second answer.
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == 0) {
        if (!result)
            ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    if (result && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        result.reset();
    return result;
}

} // namespace pulcro
