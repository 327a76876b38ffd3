#pragma once

#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

namespace pulcro::bench {

// What /proc tells about another process right now.
struct MemoryReading {
    double rssMiB = 0;
    double anonymousMiB = 0;
    int threads = 0;
    // Distinct shared libraries mapped, and whether FFmpeg's decoder is among them.
    int libraries = 0;
    bool decoderMapped = false;
};
MemoryReading readMemory(pid_t pid);

// CPU seconds the process has used so far, its ended threads included.
double cpuSeconds(pid_t pid);

// Each live thread of the process: its name and its context switches so far (voluntary and
// forced). A thread that sleeps and is woken switches once per wake-up.
struct ThreadReading {
    std::string name;
    long long switches = 0;
};
std::map<pid_t, ThreadReading> readThreads(pid_t pid);

// The processes the process has started and that still run (Pulcro's helper programs).
std::vector<pid_t> childrenOf(pid_t pid);

// Seconds on a monotonic clock.
double monotonicSeconds();

// CPU time and wake-ups of another process and the helper programs it runs, over an interval.
// Threads are read about once a second (poll()), so threads and helpers that start or end
// inside the interval are counted too (a helper's threads under "helper <its name>").
class IdleInterval {
public:
    explicit IdleInterval(pid_t pid);
    void poll();

    struct Result {
        double seconds = 0;
        double cpuPercent = 0;
        double wakeupsPerSecond = 0;
        // Wake-ups per second by thread name, largest first, with how many threads bore it.
        struct Named {
            std::string name;
            int threads = 0;
            double wakeupsPerSecond = 0;
        };
        std::vector<Named> byThread;
    };
    Result finish();

private:
    void readAll(bool atStart);

    pid_t pid_;
    double wall0_;
    double cpu0_;
    // Helpers: CPU seconds when first seen (0 for one born inside) and last seen.
    std::map<pid_t, std::pair<double, double>> helperCpu_;
    // Per thread: name, switches at the start (0 for a thread born inside), last seen.
    struct Seen {
        std::string name;
        long long first = 0;
        long long last = 0;
    };
    std::map<pid_t, Seen> seen_;
};

} // namespace pulcro::bench
