#pragma once

#include "guard/GuardProtocol.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <sys/types.h>
#include <vector>

namespace pulcro {

// One running input guard: its process, and one end of a socket pair that is the guard's stdin
// and stdout. A socket rather than two pipes, so that writing to a guard that has died gives an
// error instead of a SIGPIPE that would end Pulcro. Main thread only.
class GuardProcess {
public:
    // nullptr, with the reason in error, when the program cannot be started. With cLocale, the
    // program writes its own messages in the C locale (pkexec's are read back, see errorsSoFar()).
    static std::unique_ptr<GuardProcess> start(const QString& program, const QStringList& arguments,
                                               bool cLocale, QString* error);
    // Closes the socket, which tells the guard to give everything back and exit, and reaps the
    // process without waiting for it.
    ~GuardProcess();

    GuardProcess(const GuardProcess&) = delete;
    GuardProcess& operator=(const GuardProcess&) = delete;

    // The socket, for a read notifier; -1 once closed.
    int socket() const { return socket_; }
    // The read end of the program's standard error, for a read notifier; -1 once it has ended.
    int errors() const { return errors_; }
    // Passes on what the program has written to its standard error since the last call (to
    // Pulcro's own) and keeps its last lines: how pkexec says why it refused.
    void forwardErrors();
    const QByteArray& errorsSoFar() const { return errorTail_; }
    pid_t pid() const { return pid_; }

    // Writes one record at once; false when the guard cannot take it (gone, or not reading).
    bool send(const guard::RecordBytes& record);

    enum class ReadResult { drained, ended };
    // Appends every whole record waiting; ended at end of file or on a socket error.
    ReadResult read(std::vector<guard::RecordBytes>& out);
    // Waits up to timeoutMs for something to read (or the end); false on timeout.
    bool waitReadable(int timeoutMs) const;
    // The exit status once the process has ended within timeoutMs: its exit code, or 128 plus
    // the signal that ended it.
    std::optional<int> waitExit(int timeoutMs);
    // Ends the conversation: the guard reads end of file.
    void closeSocket();

private:
    GuardProcess(pid_t pid, int pidfd, int socket, int errors)
        : pid_(pid), pidfd_(pidfd), socket_(socket), errors_(errors) {}
    void closeErrors();

    pid_t pid_;
    int pidfd_;
    int socket_;
    int errors_;
    QByteArray errorTail_;
    bool reaped_ = false;
    guard::RecordFramer framer_;
};

} // namespace pulcro
