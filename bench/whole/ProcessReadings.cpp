/*
 * Reads memory, processor time, threads and children of a process from the text files under /proc,
 * and builds a measurement over time on top of them. IdleInterval takes a baseline when
 * constructed, refreshes its latest counts at each poll, and turns the differences into rates in
 * finish. Threads and helper processes come and go meanwhile, so callers should poll during the
 * interval: what starts and ends between two polls is not seen. A process that has gone reads as
 * zeros or empty lists, not as an error.
 */
#include "ProcessReadings.h"

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <set>
#include <sstream>
#include <time.h>
#include <unistd.h>

namespace pulcro::bench {

namespace {

// A file that cannot be opened gives an empty string, which the callers take as a process or
// thread that has ended.
std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The value in kB of a "Name:   123 kB" line of a status file, in MiB.
double statusMiB(const std::string& status, const std::string& field) {
    // The newline ties the match to the start of a line, so a field name inside a longer one does
    // not count.
    const auto at = status.find("\n" + field + ":");
    if (at == std::string::npos)
        return 0;
    // Skips the newline, the name and the colon. For "VmRSS:   2048 kB", stod passes the spaces,
    // stops at the unit and gives 2048, so the result is 2.0.
    return std::stod(status.substr(at + field.size() + 2)) / 1024.0;
}

long long statusNumber(const std::string& status, const std::string& field) {
    // Not tied to the start of a line: "voluntary_ctxt_switches" is also the tail of
    // "nonvoluntary_ctxt_switches", and the right one is found because the kernel prints it first.
    const auto at = status.find(field + ":");
    if (at == std::string::npos)
        return 0;
    return std::stoll(status.substr(at + field.size() + 1));
}

} // namespace

double monotonicSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

MemoryReading readMemory(pid_t pid) {
    const std::string dir = "/proc/" + std::to_string(pid);
    const std::string status = slurp(dir + "/status");
    MemoryReading r;
    r.rssMiB = statusMiB(status, "VmRSS");
    r.anonymousMiB = statusMiB(status, "RssAnon");
    r.threads = static_cast<int>(statusNumber(status, "Threads"));
    std::set<std::string> libraries;
    std::istringstream maps(slurp(dir + "/maps"));
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash == std::string::npos || line.find(".so", slash) == std::string::npos)
            continue;
        const std::string path = line.substr(slash);
        // A library is mapped in several pieces, each with its own line; the set counts its path
        // once.
        libraries.insert(path);
        r.decoderMapped = r.decoderMapped || path.find("libavcodec") != std::string::npos;
    }
    r.libraries = static_cast<int>(libraries.size());
    return r;
}

double cpuSeconds(pid_t pid) {
    const std::string stat = slurp("/proc/" + std::to_string(pid) + "/stat");
    // The name stands in parentheses and may itself hold spaces or a ")", so fields are counted
    // from the last one.
    const auto close = stat.rfind(')');
    if (close == std::string::npos)
        return 0;
    // Fields after the name: state is field 3; utime and stime are fields 14 and 15.
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n >= 14)
            ticks += std::stod(field);
    }
    // The fields are in clock ticks: with 100 ticks a second, 150 user and 50 system ticks give
    // 2.0 seconds. Children are not included, so IdleInterval adds them itself.
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::map<pid_t, ThreadReading> readThreads(pid_t pid) {
    std::map<pid_t, ThreadReading> threads;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = opendir(dir.c_str());
    if (!d)
        return threads;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        const std::string status = slurp(dir + "/" + e->d_name + "/status");
        // The thread ended between the folder listing and this read.
        if (status.empty())
            continue;
        ThreadReading t;
        const auto nameEnd = status.find('\n');
        // The first line is "Name:", a tab and the name, so the name starts at the sixth character
        // counted from 0.
        t.name = status.substr(6, nameEnd == std::string::npos ? std::string::npos : nameEnd - 6);
        t.name.erase(0, t.name.find_first_not_of(" \t"));
        t.switches = statusNumber(status, "voluntary_ctxt_switches") +
                     statusNumber(status, "nonvoluntary_ctxt_switches");
        threads[static_cast<pid_t>(std::stol(e->d_name))] = t;
    }
    closedir(d);
    return threads;
}

std::vector<pid_t> childrenOf(pid_t pid) {
    std::vector<pid_t> children;
    DIR* d = opendir("/proc");
    if (!d)
        return children;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] < '0' || e->d_name[0] > '9')
            continue;
        const std::string stat = slurp(std::string("/proc/") + e->d_name + "/stat");
        const auto close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        // After the name: state, then the parent's pid.
        std::istringstream fields(stat.substr(close + 2));
        std::string state;
        long parent = 0;
        // Direct children only. A zombie has stopped running and is left out.
        if (fields >> state >> parent && parent == pid && state != "Z")
            children.push_back(static_cast<pid_t>(std::stol(e->d_name)));
    }
    closedir(d);
    return children;
}

IdleInterval::IdleInterval(pid_t pid)
    : pid_(pid), wall0_(monotonicSeconds()), cpu0_(cpuSeconds(pid)) {
    readAll(true);
}

// A thread first met after the start keeps 0 as its first count, so all its switches since birth
// fall in the interval; one present at the start is measured from its count then. One that ends
// keeps the last count a poll saw. The name is renewed each time, since a thread may rename
// itself.
void IdleInterval::readAll(bool atStart) {
    const auto note = [&](pid_t tid, const ThreadReading& t, const std::string& name) {
        auto [it, born] = seen_.try_emplace(tid, Seen{name, 0, 0});
        if (atStart)
            it->second.first = t.switches;
        it->second.last = t.switches;
        it->second.name = name;
    };
    for (const auto& [tid, t] : readThreads(pid_))
        note(tid, t, t.name);
    for (pid_t child : childrenOf(pid_)) {
        const auto threads = readThreads(child);
        // A process's main thread has the process's pid as its thread id, so its name stands for
        // the helper.
        const std::string name = threads.count(child) ? threads.at(child).name : "?";
        for (const auto& [tid, t] : threads)
            note(tid, t, "helper " + name);
        const double cpu = cpuSeconds(child);
        // Same rule as for threads: a helper born during the interval starts from 0 seconds, an
        // earlier one from what it had already used.
        auto [it, born] = helperCpu_.try_emplace(child, atStart ? cpu : 0.0, cpu);
        it->second.second = cpu;
    }
}

void IdleInterval::poll() {
    readAll(false);
}

IdleInterval::Result IdleInterval::finish() {
    poll();
    Result r;
    r.seconds = monotonicSeconds() - wall0_;
    double helpers = 0;
    for (const auto& [child, cpu] : helperCpu_)
        helpers += cpu.second - cpu.first;
    // For example, 0.3 s of its own and 0.2 s in helpers over 10 s give 5 percent. Several busy
    // threads can take it past 100.
    r.cpuPercent = 100.0 * (cpuSeconds(pid_) - cpu0_ + helpers) / r.seconds;
    std::map<std::string, Result::Named> byName;
    for (const auto& [tid, s] : seen_) {
        Result::Named& n = byName[s.name];
        n.name = s.name;
        ++n.threads;
        // Threads of one name are added together, ended ones included. A count going from 100 to
        // 400 over 10 s adds 30 a second.
        n.wakeupsPerSecond += static_cast<double>(s.last - s.first) / r.seconds;
    }
    for (const auto& [name, n] : byName) {
        r.wakeupsPerSecond += n.wakeupsPerSecond;
        r.byThread.push_back(n);
    }
    std::sort(r.byThread.begin(), r.byThread.end(),
              [](const auto& a, const auto& b) { return a.wakeupsPerSecond > b.wakeupsPerSecond; });
    return r;
}

} // namespace pulcro::bench
