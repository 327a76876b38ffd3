/*
 * Starts the program under test as a child process with folders and an environment of its own, and
 * follows it by pid until it is reaped. The constructor gathers variables and arguments and hands
 * them to spawnQuiet, which redirects the standard streams. pid_ carries the state: above zero
 * while there is a child to signal or wait for, -1 before a successful start and after reaping.
 * waitForExit() relies on running(), which reaps an ended child and records its exit status.
 * runTool spawns the same way but waits at once and keeps no state.
 */
#include "PulcroProcess.h"

#include "MainLoopWait.h"
#include "model/SettingsKeys.h"
#include "model/SettingsStore.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace pulcro::testing {

namespace {

// The environment of this process with the given variables replaced or removed (empty value).
std::vector<std::string>
environmentWith(const std::vector<std::pair<std::string, std::string>>& set) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        bool replaced = false;
        // Matching with the "=" included keeps a name from hitting a longer one: LANGUAGE does not
        // drop LANGUAGE_X=1.
        for (const auto& [name, value] : set)
            replaced = replaced || entry.rfind(name + "=", 0) == 0;
        if (!replaced)
            env.push_back(entry);
    }
    for (const auto& [name, value] : set)
        if (!value.empty())
            env.push_back(name + "=" + value);
    return env;
}

// The result points into the given strings, so that vector must outlive it and stay unchanged. The
// closing null marks the end of the list for posix_spawn.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Takes argv and env by value because the spawn call wants pointers to writable characters. Gives
// the child's pid, or -1 when spawning failed.
pid_t spawnQuiet(const std::string& path, std::vector<std::string> argv,
                 std::vector<std::string> env, bool searchPath,
                 const std::string& stderrPath = "/dev/null") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    auto args = pointers(argv);
    auto envp = pointers(env);
    pid_t pid = -1;
    const int rc =
        searchPath ? posix_spawnp(&pid, path.c_str(), &actions, nullptr, args.data(), envp.data())
                   : posix_spawn(&pid, path.c_str(), &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

} // namespace

PulcroProcess::PulcroProcess(const std::string& binary, const QString& configHome)
    : PulcroProcess(binary, configHome, {}, {}) {}

PulcroProcess::PulcroProcess(const std::string& binary, const QString& configHome,
                             const std::vector<std::string>& arguments,
                             const std::vector<std::pair<std::string, std::string>>& environment) {
    // Without its temporary folder nothing is spawned: pid_ stays -1 and started() is false.
    if (!home_.isValid())
        return;
    const std::string home = home_.path().toStdString();
    // Only the folder made here is prepared; a configHome from the caller is used as it stands.
    if (configHome.isEmpty())
        writeIntroductionSeen(home_.filePath(QStringLiteral("config")));
    const std::string config = configHome.isEmpty() ? home + "/config" : configHome.toStdString();
    std::vector<std::pair<std::string, std::string>> set = {{"XDG_CONFIG_HOME", config},
                                                            {"XDG_RUNTIME_DIR", home},
                                                            {"QT_QPA_PLATFORM", "xcb"},
                                                            {"XDG_SESSION_TYPE", "x11"},
                                                            {"WAYLAND_DISPLAY", ""}};
    // For the two checks below, an empty value also counts as naming a variable: {"LANGUAGE", ""}
    // removes it and "es" is not added.
    set.insert(set.end(), environment.begin(), environment.end());
    // Decoded sounds go to a cache folder of its own unless the caller names one.
    if (std::none_of(environment.begin(), environment.end(),
                     [](const auto& e) { return e.first == "XDG_CACHE_HOME"; }))
        set.emplace_back("XDG_CACHE_HOME", home + "/cache");
    // The program speaks its source language, Spanish, whatever this machine's locale, unless the
    // caller chooses the language.
    if (std::none_of(environment.begin(), environment.end(),
                     [](const auto& e) { return e.first == "LANGUAGE"; }))
        set.emplace_back("LANGUAGE", "es");
    std::vector<std::string> argv = {binary};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    pid_ = spawnQuiet(binary, std::move(argv), environmentWith(set), false,
                      home_.filePath(QStringLiteral("stderr")).toStdString());
}

// May be called while the program is still writing, so the last line can be incomplete. Empty
// lines are dropped, and a file that cannot be opened gives an empty list.
QStringList PulcroProcess::standardErrorLines() const {
    QFile f(home_.filePath(QStringLiteral("stderr")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void PulcroProcess::writeIntroductionSeen(const QString& configHome) {
    QDir(configHome).mkpath(QStringLiteral("pulcro"));
    SettingsStore(configHome + QStringLiteral("/pulcro/settings.json"))
        .writeBool(QLatin1String(settings::onboardingComplete), true);
}

PulcroProcess::~PulcroProcess() {
    // The destructor's body runs before home_ is destroyed, so the program has ended before its
    // folder is removed.
    if (pid_ > 0)
        kill(SIGKILL);
}

// Blocks until the child has ended, so the signal must be one that ends it; after SIGSTOP, waitpid
// would go on waiting. The leading :: picks the system call over the member of the same name.
void PulcroProcess::kill(int signal) {
    if (pid_ <= 0)
        return;
    ::kill(pid_, signal);
    ::waitpid(pid_, nullptr, 0);
    // The system may give a reaped pid to another process, so it must not be signalled again.
    pid_ = -1;
}

void PulcroProcess::signal(int signal) {
    if (pid_ > 0)
        ::kill(pid_, signal);
}

// Asks without blocking. The call that first finds the child ended also reaps it, which is why the
// method is not const.
bool PulcroProcess::running() {
    if (pid_ <= 0)
        return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        // A child that ends with exit(3) gives 3, one ended by SIGKILL gives -1.
        exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return false;
    }
    return true;
}

// A child already reaped by an earlier running() ends the wait too, and its stored status is
// returned.
int PulcroProcess::waitForExit(int timeoutMs) {
    if (!waitUntil([this] { return !running(); }, timeoutMs))
        return -1;
    return exitStatus_;
}

// argv must hold at least the tool's name, which is looked up on PATH. There is no time limit on
// the wait.
int runTool(const std::vector<std::string>& argv) {
    const pid_t pid = spawnQuiet(argv.front(), argv, environmentWith({}), true);
    if (pid <= 0)
        return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace pulcro::testing
