#pragma once

#include <memory>
#include <string>

#include <sys/types.h>

namespace pulcro::bench {

// A PulseAudio server of the benchmark's own, with one null sink as its only output, reached at
// a socket in a temporary folder: what a desktop's sound server does with a client's stream,
// without a sound card. Stopped when destroyed.
class PrivateSoundServer {
public:
    // nullptr with the reason in whyNot when pulseaudio or pactl is absent or does not start.
    static std::unique_ptr<PrivateSoundServer> start(std::string& whyNot);
    ~PrivateSoundServer();
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    // The value of PULSE_SERVER that leads clients here.
    const std::string& address() const { return address_; }
    pid_t pid() const { return pid_; }
    // Playback streams open on the server now; -1 when it cannot be asked.
    int streams() const;

private:
    PrivateSoundServer(pid_t pid, std::string folder, std::string address)
        : pid_(pid), folder_(std::move(folder)), address_(std::move(address)) {}
    pid_t pid_;
    std::string folder_;
    std::string address_;
};

} // namespace pulcro::bench
