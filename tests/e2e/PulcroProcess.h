#pragma once

#include <QStringList>
#include <QTemporaryDir>

#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace pulcro::testing {

// The built program, started as a user would on the test's X server, with fresh settings (a new
// XDG_CONFIG_HOME holding only the end of the introduction, so the main window is in front), or
// with the settings in configHome when one is given (so a second start sees what the first one
// stored). Its stdout goes nowhere, its stderr to a file of its own. Killed when destroyed.
class PulcroProcess {
public:
    explicit PulcroProcess(const std::string& binary, const QString& configHome = QString());
    // With command-line arguments and environment variables set (an empty value removes one).
    PulcroProcess(const std::string& binary, const QString& configHome,
                  const std::vector<std::string>& arguments,
                  const std::vector<std::pair<std::string, std::string>>& environment);
    ~PulcroProcess();
    // Writes the settings of a user who has been through the introduction into a folder.
    static void writeIntroductionSeen(const QString& configHome);
    PulcroProcess(const PulcroProcess&) = delete;
    PulcroProcess& operator=(const PulcroProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // Sends the signal and reaps the process.
    void kill(int signal);
    // Sends the signal and leaves the process be (SIGSTOP, SIGCONT).
    void signal(int signal);
    bool running();
    // Waits for the process to end by itself; its exit status, or -1 when it did not end in time
    // or was ended by a signal.
    int waitForExit(int timeoutMs);
    // What it has written on stderr so far, line by line.
    QStringList standardErrorLines() const;

private:
    QTemporaryDir home_;
    pid_t pid_ = -1;
    int exitStatus_ = -1;
};

// Runs a tool (xdotool) to completion; its exit status, or -1 when it could not run.
int runTool(const std::vector<std::string>& argv);

} // namespace pulcro::testing
