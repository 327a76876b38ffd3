#include "XvfbServer.h"

#include "ServerLaunch.h"

#include <chrono>
#include <cstdlib>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pulcro::testing {

std::string findExecutable(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

std::unique_ptr<XvfbServer> XvfbServer::start(std::string& whyNot) {
    const std::string xvfb = findExecutable("Xvfb");
    if (xvfb.empty()) {
        whyNot = "Xvfb is not installed (package xvfb)";
        return nullptr;
    }
    return startServer(xvfb, {"-screen", "0", "1280x800x24"}, whyNot);
}

std::unique_ptr<XvfbServer> XvfbServer::startXorg(const std::string& config, std::string& whyNot) {
    const std::string xorg = findExecutable("Xorg");
    if (xorg.empty()) {
        whyNot = "Xorg is not installed (package xserver-xorg-core)";
        return nullptr;
    }
    // No console to switch: the server must not wait for one.
    return startServer(
        xorg, {"-config", config, "-novtswitch", "-sharevts", "-logfile", "/tmp/pulcro-xorg.log"},
        whyNot);
}

std::unique_ptr<XvfbServer> XvfbServer::startServer(const std::string& program,
                                                    const std::vector<std::string>& args,
                                                    std::string& whyNot) {
    int fds[2];
    if (::pipe(fds) != 0) {
        whyNot = "no pipe for -displayfd";
        return nullptr;
    }
    ServerLaunch child;
    child.program = program;
    child.arguments = {"-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-noreset"};
    child.arguments.insert(child.arguments.end(), args.begin(), args.end());
    child.parentsEnd = fds[0];
    const pid_t pid = launchServer(std::move(child));
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        whyNot = "fork failed";
        return nullptr;
    }
    ::close(fds[1]);

    // The server writes its display number and a newline once it accepts connections.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, 200) <= 0)
            continue;
        char c = 0;
        const ssize_t n = ::read(fds[0], &c, 1);
        if (n <= 0 || c == '\n')
            break;
        number.push_back(c);
    }
    ::close(fds[0]);
    if (number.empty()) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        whyNot = program + " did not start";
        return nullptr;
    }
    return std::unique_ptr<XvfbServer>(new XvfbServer(pid, ":" + number));
}

XvfbServer::~XvfbServer() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

} // namespace pulcro::testing
