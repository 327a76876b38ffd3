/*
 * Runs a real sway or weston in a temporary folder of its own and lets tests drive it through
 * command-line clients. sway() and weston() each describe their program in a Launch; launch()
 * prepares the folder, starts the child and returns an object only once the socket is there. Keys
 * and sway commands then go through a forked shell while this process's main loop keeps turning.
 * The binding reports back through a log file whose lines are counted, and the destructor ends the
 * child processes before it deletes the folder.
 */
#include "HeadlessCompositor.h"

#include "MainLoopWait.h"
#include "ServerLaunch.h"
#include "XvfbServer.h"

#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pulcro::testing {

namespace {

// A single quote cannot be escaped inside single quotes, so the string is closed, an escaped quote
// added and the string reopened: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& s) {
    std::string out = "'";
    for (const char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Blocks until the command ends. Death by a signal and a failed system() both give -1, which no
// exit status can equal.
int runShell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The same while the main loop runs: a Wayland client of this process must keep dispatching
// while the other client talks to the compositor.
int runShellInLoop(const std::string& command) {
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    // The child must end in exec or _exit: returning would leave a second copy of the test program
    // running, and exit() would run the parent's exit handlers.
    if (pid == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    const bool ended = waitUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 30000,
                                 std::chrono::milliseconds(5));
    // After 30 s the shell is killed and then reaped, so that no zombie stays behind.
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

struct HeadlessCompositor::Launch {
    std::string program;
    // Arguments after the program; "@DIR@" stands for the compositor's folder.
    std::vector<std::string> arguments;
    // Appended to the common variables in launch() as it stands; @DIR@ is replaced only in the
    // arguments and the config.
    std::vector<std::string> environment;
    std::string config;
    bool refusesRoot = false;
};

std::unique_ptr<HeadlessCompositor> HeadlessCompositor::sway(std::string& whyNot) {
    Launch how;
    how.program = findExecutable("sway");
    if (how.program.empty()) {
        whyNot = "sway is not installed (package sway)";
        return nullptr;
    }
    // Checked before the launch, because both the lasting keyboard below and type() run wtype.
    if (findExecutable("wtype").empty()) {
        whyNot = "wtype is not installed (package wtype)";
        return nullptr;
    }
    how.arguments = {"-c", "@DIR@/config"};
    how.environment = {"WLR_BACKENDS=headless", "WLR_HEADLESS_OUTPUTS=1",
                       "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman"};
    how.config = "xwayland disable\n"
                 "output * resolution 1280x800\n"
                 "bindsym Ctrl+Alt+k exec sh -c 'echo fired >> @DIR@/binding.log'\n";
    how.refusesRoot = true;
    std::unique_ptr<HeadlessCompositor> sway = launch(how, whyNot);
    if (!sway)
        return nullptr;
    const std::string wtype = findExecutable("wtype");
    // This wtype keeps a keyboard on the seat by sleeping 86400000 ms, which is 24 hours. The
    // parent-death signal ends it even if the test process dies without running the destructor.
    const pid_t keyboard = ::fork();
    if (keyboard == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::setenv("XDG_RUNTIME_DIR", sway->runtimeDir_.c_str(), 1);
        ::setenv("WAYLAND_DISPLAY", sway->socket_.c_str(), 1);
        // It sleeps long before its only key, and is ended with the compositor.
        ::execl(wtype.c_str(), "wtype", "-s", "86400000", "x", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    sway->keyboard_ = keyboard;
    return sway;
}

std::unique_ptr<HeadlessCompositor> HeadlessCompositor::weston(std::string& whyNot) {
    Launch how;
    how.program = findExecutable("weston");
    if (how.program.empty()) {
        whyNot = "weston is not installed (package weston)";
        return nullptr;
    }
    // launch() waits for a socket called wayland-1, so weston is told to use that name.
    how.arguments = {"--backend=headless-backend.so", "--socket=wayland-1", "--idle-time=0",
                     "--config=@DIR@/config"};
    how.config = "[core]\nshell=desktop-shell.so\n[shell]\nlocking=false\n";
    return launch(how, whyNot);
}

std::unique_ptr<HeadlessCompositor> HeadlessCompositor::launch(const Launch& how,
                                                               std::string& whyNot) {
    char templ[] = "/tmp/pulcro-compositor-XXXXXX";
    if (!::mkdtemp(templ)) {
        whyNot = "no temporary folder for the compositor";
        return nullptr;
    }
    const std::string dir = templ;
    // Replaces until no mark is left; 5 is the length of @DIR@. The loop ends because the folder's
    // own path does not contain the mark.
    auto withDir = [&dir](std::string s) {
        for (std::size_t at = s.find("@DIR@"); at != std::string::npos; at = s.find("@DIR@"))
            s.replace(at, 5, dir);
        return s;
    };
    const std::string runtime = dir + "/runtime";
    ::mkdir(runtime.c_str(), 0700);
    uid_t uid = ::getuid();
    gid_t gid = ::getgid();
    // Only root running a compositor that refuses root changes user; otherwise the child keeps
    // this process's ids. mkdtemp opens its folder to the owner alone, hence the wider mode and
    // the new owner below.
    if (uid == 0 && how.refusesRoot) {
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody) {
            whyNot = "the compositor refuses root and there is no user nobody to run it as";
            return nullptr;
        }
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
        // The binding's log and the runtime folder are written by that user.
        ::chmod(dir.c_str(), 0777);
        if (::chown(runtime.c_str(), uid, gid) != 0) {
            whyNot = "cannot hand the runtime folder to nobody";
            return nullptr;
        }
    }
    std::ofstream(dir + "/config") << withDir(how.config);
    const std::string log = dir + "/compositor.log";

    ServerLaunch child;
    child.program = how.program;
    for (const std::string& a : how.arguments)
        child.arguments.push_back(withDir(a));
    child.environment = {"XDG_RUNTIME_DIR=" + runtime, "HOME=" + dir, "PATH=/usr/bin:/bin"};
    child.environment->insert(child.environment->end(), how.environment.begin(),
                              how.environment.end());
    child.log = log;
    // Left unset for an ordinary user, who could not switch to another id anyway.
    if (uid != ::getuid())
        child.user = {uid, gid};
    const pid_t pid = launchServer(std::move(child));
    if (pid < 0) {
        whyNot = "fork failed";
        return nullptr;
    }

    // The compositor makes its socket and lock file once it accepts clients.
    const std::string socket = "wayland-1";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool up = false;
    while (std::chrono::steady_clock::now() < deadline) {
        if (exists(runtime + "/" + socket) && exists(runtime + "/" + socket + ".lock")) {
            up = true;
            break;
        }
        // A child that has already exited ends the wait at once instead of using up the 30 s.
        if (::waitpid(pid, nullptr, WNOHANG) == pid)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!up) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        whyNot = how.program + " did not start (see " + log + ")";
        return nullptr;
    }
    // Plain new, since make_unique cannot reach the private constructor. From here the object owns
    // the process and the folder.
    return std::unique_ptr<HeadlessCompositor>(new HeadlessCompositor(pid, dir, runtime, socket));
}

HeadlessCompositor::~HeadlessCompositor() {
    if (keyboard_ > 0) {
        ::kill(keyboard_, SIGKILL);
        ::waitpid(keyboard_, nullptr, 0);
    }
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    runShell("rm -rf " + shellQuoted(dir_));
}

// No log yet means 0. sway runs the binding's command on its own time, so a caller expecting a new
// line has to poll.
int HeadlessCompositor::bindingCount() const {
    std::ifstream in(dir_ + "/binding.log");
    int n = 0;
    std::string line;
    while (std::getline(in, line))
        ++n;
    return n;
}

// Only the start of the socket's name is fixed, so the folder is searched. Empty when there is
// none, as with weston.
std::string HeadlessCompositor::ipcSocket() const {
    DIR* d = ::opendir(runtimeDir_.c_str());
    if (!d)
        return {};
    std::string found;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name.rfind("sway-ipc.", 0) == 0)
            found = runtimeDir_ + "/" + name;
    }
    ::closedir(d);
    return found;
}

// The arguments go in unquoted for the shell to split: "-k Escape" must arrive as two words.
bool HeadlessCompositor::type(const std::string& wtypeArguments) const {
    // The seat has no keyboard until wtype makes its own, and loses it when wtype ends: the
    // pause lets the client bind that keyboard before the first key.
    return runShellInLoop("XDG_RUNTIME_DIR=" + shellQuoted(runtimeDir_) +
                          " WAYLAND_DISPLAY=" + shellQuoted(socket_) + " wtype -s 300 " +
                          wtypeArguments + " -s 100") == 0;
}

// Quoted as a whole, so "workspace 2" reaches swaymsg as one argument.
bool HeadlessCompositor::command(const std::string& swayCommand) const {
    const std::string ipc = ipcSocket();
    if (ipc.empty())
        return false;
    return runShellInLoop("swaymsg -s " + shellQuoted(ipc) + " " + shellQuoted(swayCommand) +
                          " > /dev/null") == 0;
}

} // namespace pulcro::testing
