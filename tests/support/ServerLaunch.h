#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

namespace pulcro::testing {

// A server program of a test's own (an X server, a compositor), started in a child process.
struct ServerLaunch {
    std::string program; // its full path
    std::vector<std::string> arguments;
    // The child's whole environment; none: this process's.
    std::optional<std::vector<std::string>> environment;
    // Where its stdout and stderr go; empty: nowhere.
    std::string log;
    // A descriptor of this process's that the child closes (its end of a pipe); -1: none.
    int parentsEnd = -1;
    // The user and group it runs as (root handing it to nobody); none: this process's.
    std::optional<std::pair<uid_t, gid_t>> user;
};

// The child's pid, or -1 when the fork failed. The child reads nothing, ends with the test even
// when the test dies without cleaning up, and exits with 126 when it cannot become the user, 127
// when the program does not run.
inline pid_t launchServer(ServerLaunch how) {
    // Made before the fork: the child only execs.
    std::vector<std::string> args = {how.program};
    args.insert(args.end(), how.arguments.begin(), how.arguments.end());
    const auto pointers = [](std::vector<std::string>& strings) {
        std::vector<char*> out;
        for (std::string& s : strings)
            out.push_back(s.data());
        out.push_back(nullptr);
        return out;
    };
    const std::vector<char*> argv = pointers(args);
    const std::vector<char*> envp =
        how.environment ? pointers(*how.environment) : std::vector<char*>{};
    const std::string log = how.log.empty() ? std::string("/dev/null") : how.log;

    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (how.parentsEnd >= 0)
        ::close(how.parentsEnd);
    const int devnull = ::open("/dev/null", O_RDONLY);
    if (devnull >= 0)
        ::dup2(devnull, STDIN_FILENO);
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
    }
    if (how.user) {
        const auto [uid, gid] = *how.user;
        if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 ||
            ::setresuid(uid, uid, uid) != 0)
            ::_exit(126);
    }
    if (how.environment)
        ::execve(how.program.c_str(), argv.data(), envp.data());
    else
        ::execv(how.program.c_str(), argv.data());
    ::_exit(127);
}

} // namespace pulcro::testing
