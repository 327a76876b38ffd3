#pragma once

#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

namespace pulcro::testing {

// A private X server for one test process: Xvfb on a display number it picks itself
// (-displayfd), so parallel tests never collide. Stopped when destroyed.
class XvfbServer {
public:
    // nullptr with the reason in whyNot when Xvfb is absent or does not start.
    static std::unique_ptr<XvfbServer> start(std::string& whyNot);
    // The same with a real Xorg server and the given configuration file, reading the machine's
    // input devices through its input drivers (run as root, in the real-kernel VM).
    static std::unique_ptr<XvfbServer> startXorg(const std::string& config, std::string& whyNot);
    ~XvfbServer();

    // ":N"
    const std::string& display() const { return display_; }

private:
    XvfbServer(pid_t pid, std::string display) : pid_(pid), display_(std::move(display)) {}
    static std::unique_ptr<XvfbServer> startServer(const std::string& program,
                                                   const std::vector<std::string>& args,
                                                   std::string& whyNot);
    pid_t pid_;
    std::string display_;
};

// Full path of an executable found on PATH, or empty.
std::string findExecutable(const std::string& name);

} // namespace pulcro::testing
