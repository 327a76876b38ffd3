// Pulcro's side of the guard's pipes, in a process of its own so that a test can kill or stop
// it like the real program: it starts the guard, says hello, configures, sends a heartbeat every
// 200 ms, passes the test's records on (numbering them) and hands back every guard record.
// Or, with Mode::Direct, the test is the peer and writes raw bytes itself.
#pragma once

#include "guard/GuardProtocol.h"

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <vector>

namespace pulcro::vmtest {

// The peer's own main, for `<test binary> --peer <guard> <block pointers 0|1>`.
int runPeer(const char* guardPath, bool blockPointers);

class GuardPeer {
public:
    // Unprivileged: Direct, with the guard run as nobody (what it may open is only what nobody
    // may open).
    enum class Mode { Peer, Direct, Unprivileged };
    GuardPeer(Mode mode, bool blockPointers);
    ~GuardPeer();

    // Peer mode: a record for the guard (numbered by the peer). Direct: bytes as they are.
    void send(const guard::Message& message);
    void sendRaw(const std::vector<std::uint8_t>& bytes);
    // Direct mode: the next seq the test must use.
    std::uint32_t nextSeq() const { return directSeq_; }

    // Reads records until one satisfies `match` or the deadline passes.
    bool waitFor(const std::function<bool(const guard::Record&)>& match,
                 std::chrono::milliseconds within);
    template <class T> bool waitFor(std::chrono::milliseconds within) {
        return waitFor([](const guard::Record& r) { return std::holds_alternative<T>(r.message); },
                       within);
    }
    const std::vector<guard::Record>& records() const { return records_; }

    pid_t pid() const { return pid_; }
    // Closes the pipe towards the process (the end of Pulcro as the guard sees it).
    void closeInput();
    // Exit status of the process once it ended before the deadline, else -1.
    int waitExit(std::chrono::milliseconds within);

private:
    bool readSome(int timeoutMs);
    pid_t pid_ = -1;
    int toFd_ = -1;
    int fromFd_ = -1;
    Mode mode_;
    std::uint32_t directSeq_ = 1;
    std::vector<std::uint8_t> partial_;
    std::vector<guard::Record> records_;
    guard::StreamOrder order_{guard::Role::Guard};
    bool eof_ = false;
    bool exited_ = false;
    int status_ = -1;
};

} // namespace pulcro::vmtest
