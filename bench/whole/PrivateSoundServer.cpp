/*
 * Runs a throwaway pulseaudio as a child process and questions it through the pactl program. start
 * makes a temporary folder, forks the server with its socket there, and polls until pactl gets an
 * answer. The returned object owns both the process and the folder, and its destructor ends the
 * first before deleting the second.
 */
#include "PrivateSoundServer.h"

#include "ProcessReadings.h"
#include "XvfbServer.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pulcro::bench {

namespace {
// pactl's answer to one question, or nothing when it fails.
bool ask(const std::string& address, const std::string& question, std::string& answer) {
    // The address is quoted for the shell but the question is not, so a question may be several
    // pactl arguments.
    const std::string command = "PULSE_SERVER='" + address + "' pactl " + question + " 2>/dev/null";
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return false;
    char buffer[512];
    answer.clear();
    while (const size_t n = fread(buffer, 1, sizeof buffer, p))
        answer.append(buffer, n);
    // Success is pactl's exit status, not the text: an empty answer can be a good one, and a
    // failed call may leave part of an answer behind.
    return pclose(p) == 0;
}
} // namespace

std::unique_ptr<PrivateSoundServer> PrivateSoundServer::start(std::string& whyNot) {
    const std::string server = testing::findExecutable("pulseaudio");
    if (server.empty() || testing::findExecutable("pactl").empty()) {
        whyNot = "pulseaudio or pactl is not installed (packages pulseaudio, pulseaudio-utils)";
        return nullptr;
    }
    char pattern[] = "/tmp/pulcro-bench-sound-XXXXXX";
    if (!mkdtemp(pattern)) {
        whyNot = "no temporary folder";
        return nullptr;
    }
    const std::string folder = pattern;
    const std::string socket = folder + "/native";
    const pid_t pid = fork();
    if (pid < 0) {
        whyNot = "fork failed";
        return nullptr;
    }
    if (pid == 0) {
        // Ends the server even if the benchmark dies without running the destructor.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, STDIN_FILENO);
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
        // Its own home and runtime folder: no user configuration, no autospawned twin.
        setenv("HOME", folder.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        const std::string protocol =
            "module-native-protocol-unix socket=" + socket + " auth-anonymous=1";
        // -n skips the default script, so the two -L modules are all that is asked for. Without
        // --exit-idle-time=-1 the server could quit between clients.
        execl(server.c_str(), "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
              "--use-pid-file=no", "-L", "module-null-sink sink_name=bench", "-L", protocol.c_str(),
              static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    // Takes ownership before the wait, so each return below that gives nullptr also stops the
    // server and removes the folder.
    std::unique_ptr<PrivateSoundServer> s(new PrivateSoundServer(pid, folder, "unix:" + socket));
    std::string info;
    const double deadline = monotonicSeconds() + 20;
    while (monotonicSeconds() < deadline) {
        if (ask(s->address_, "info", info))
            return s;
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            // waitpid has already reaped the child, so the destructor must not signal or wait for
            // that pid again.
            s->pid_ = -1;
            break;
        }
        usleep(50000);
    }
    whyNot = "pulseaudio did not start";
    return nullptr;
}

PrivateSoundServer::~PrivateSoundServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // Waits for the real end, so the server no longer uses the folder when it is removed.
        waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

int PrivateSoundServer::streams() const {
    std::string list;
    if (!ask(address_, "list short sink-inputs", list))
        return -1;
    // pactl's short list has one line per stream, so two lines give 2 and an empty answer gives 0.
    int lines = 0;
    for (char c : list)
        lines += c == '\n';
    return lines;
}

} // namespace pulcro::bench
