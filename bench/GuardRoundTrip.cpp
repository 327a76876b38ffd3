// Input guard: a built-in pad's left click, from the moment the device has it to the moment the
// guard re-sends it, through the real guard loop and real pipes to a stand-in engine that passes
// every click; 1000 events a second, devices faked. Beside it, the same three pipe hops between the
// same threads with nothing done at each (the floor any design with a separate process pays).
// Then the real guard program at rest: resident memory and threads.
#include "FakeDeviceLayer.h"
#include "guard/FdOutput.h"
#include "guard/Guard.h"
#include "guard/GuardLoop.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace pulcro::guard;
using namespace pulcro::guard::testing;

namespace {

// At one event per millisecond, 4000 events make each paced run last about 4 seconds. The count is
// even, so a run that starts with a press ends with a release.
constexpr int kEvents = 4000;
constexpr long kPeriodNs = 1'000'000; // 1000 events a second

// Monotonic time is shared by all threads and is not stepped when the wall clock is set, so a
// start taken on one thread can be subtracted from an end taken on another.
std::int64_t nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

// Sleeps to an absolute point in time, split into seconds and nanoseconds: 1,500,000,000 becomes 1
// s and 500,000,000 ns. A deadline already past returns at once, so a late caller catches up.
void paceTo(std::int64_t deadlineNs) {
    timespec ts{static_cast<time_t>(deadlineNs / 1'000'000'000),
                static_cast<long>(deadlineNs % 1'000'000'000)};
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);
}

// A pipe may hand over fewer bytes than asked, so reading goes on until the record is full. End of
// file or an error gives false, even with part of a record read. This needs a blocking descriptor,
// since an empty non-blocking pipe would look like the end.
bool readRecord(int fd, RecordBytes& b) {
    std::size_t have = 0;
    while (have < b.size()) {
        const ssize_t n = ::read(fd, b.data() + have, b.size() - have);
        if (n <= 0)
            return false;
        have += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes a single attempt: a failed or short write is printed, and the caller carries on without
// knowing.
void writeAll(int fd, const void* p, std::size_t n) {
    if (::write(fd, p, n) != static_cast<ssize_t>(n))
        std::perror("write");
}

struct Percentiles {
    double p50, p99, max;
};

// Takes the samples by value, so sorting leaves the caller's order alone. The vector must not be
// empty, because the last index and the maximum both need an element.
Percentiles percentiles(std::vector<std::int64_t> ns) {
    std::sort(ns.begin(), ns.end());
    // The index is rounded down: with 4000 samples, 0.99 * 3999 = 3959.01 picks element 3959.
    // Dividing by 1000.0 turns nanoseconds into microseconds.
    auto at = [&](double q) { return ns[static_cast<std::size_t>(q * (ns.size() - 1))] / 1000.0; };
    return {at(0.50), at(0.99), ns.back() / 1000.0};
}

std::vector<std::int64_t> guardRoundTrips() {
    FakeDeviceLayer layer;
    layer.setRealClock(true);
    layer.add("kbd", keyboardProperties());
    layer.add("pad", touchpadProperties("internal"), BUS_I8042);
    // Only the guard's two pipe ends become non-blocking. The engine's ends stay blocking, as
    // readRecord and writeAll expect.
    int toGuard[2], fromGuard[2];
    if (::pipe2(toGuard, O_CLOEXEC) != 0 || ::pipe2(fromGuard, O_CLOEXEC) != 0)
        return {};
    ::fcntl(toGuard[0], F_SETFL, O_NONBLOCK);
    ::fcntl(fromGuard[1], F_SETFL, O_NONBLOCK);

    // Slot i of both vectors belongs to click i. Sizing them up front means no thread reallocates
    // while another writes.
    std::vector<std::int64_t> sent(kEvents, 0), resent(kEvents, 0);
    std::atomic<int> resentCount{0};
    // Clicks carry no number here, so the n-th re-send is matched to the n-th click by order
    // alone. The release store comes after the time is written, so a thread that loads the count
    // with acquire also sees the times it covers.
    layer.onResend = [&](bool) {
        const int i = resentCount.load(std::memory_order_relaxed);
        if (i < kEvents)
            resent[i] = nowNs();
        resentCount.store(i + 1, std::memory_order_release);
    };

    FdOutput out(fromGuard[1]);
    Guard guard(layer, out);
    std::thread loop([&] { GuardLoop(guard, layer, out, toGuard[0], -1).run(); });

    // The stand-in engine: hello, configure, then a pass verdict for every event and a
    // heartbeat every 500 ms.
    std::thread engine([&] {
        std::uint32_t seq = 1;
        auto send = [&](const Message& m) {
            const RecordBytes b = encode(seq++, m);
            writeAll(toGuard[1], b.data(), b.size());
        };
        send(Hello{Role::Engine});
        send(Configure{true});
        auto lastBeat = std::chrono::steady_clock::now();
        RecordBytes b;
        while (readRecord(fromGuard[0], b)) {
            const DecodeResult r = decode(b);
            if (!r.record)
                break;
            // The verdict carries the sequence number of the event it answers, not the engine's
            // own, which send adds separately.
            if (std::holds_alternative<Event>(r.record->message))
                send(Verdict{r.record->seq, true});
            // Checked only after a record has arrived, so the heartbeats ride on the click stream.
            if (std::chrono::steady_clock::now() - lastBeat > std::chrono::milliseconds(500)) {
                send(Heartbeat{});
                lastBeat = std::chrono::steady_clock::now();
            }
            // Released is the normal end. Failing that, closing the guard's write end makes
            // readRecord return false.
            if (std::holds_alternative<Released>(r.record->message))
                break;
        }
    });

    while (guard.grabbedIds().size() < 2) // read from this thread only as a start signal
        paceTo(nowNs() + 1'000'000);
    std::int64_t next = nowNs();
    for (int i = 0; i < kEvents; ++i) {
        // The next deadline follows from the previous one, not from the current time, so one late
        // wakeup does not shift the rest of the schedule.
        next += kPeriodNs;
        paceTo(next);
        sent[i] = nowNs();
        // Even numbers press and odd ones release, so a "click" in the figures is one button edge:
        // 4000 samples are 2000 presses and 2000 releases.
        layer.queue("pad", EV_KEY, BTN_LEFT, i % 2 == 0 ? 1 : 0);
    }
    // Let the last clicks come back before the engine leaves.
    const auto deadline = nowNs() + 1'000'000'000;
    // The wait is limited to one second, since a click that never returns would keep the count
    // below kEvents for good.
    while (resentCount.load(std::memory_order_acquire) < kEvents && nowNs() < deadline)
        paceTo(nowNs() + 1'000'000);
    ::close(toGuard[1]); // the engine leaves: the guard gives back and ends
    // The loop writes to fromGuard[1], so it must have ended before that descriptor is closed. The
    // close then gives the engine thread end of file, should it still be reading.
    loop.join();
    ::close(fromGuard[1]);
    engine.join();
    ::close(toGuard[0]);
    ::close(fromGuard[0]);

    std::vector<std::int64_t> rtt;
    // Only clicks that came back are counted. The result is empty if none did, which main checks
    // before computing percentiles.
    for (int i = 0; i < std::min(kEvents, resentCount.load()); ++i)
        rtt.push_back(resent[i] - sent[i]);
    return rtt;
}

// The same hops with nothing done: device pipe -> relay thread -> engine thread -> relay thread.
std::vector<std::int64_t> bareRoundTrips() {
    int device[2], toEngine[2], back[2];
    if (::pipe2(device, O_CLOEXEC) != 0 || ::pipe2(toEngine, O_CLOEXEC) != 0 ||
        ::pipe2(back, O_CLOEXEC) != 0)
        return {};
    std::vector<std::int64_t> sent(kEvents, 0), done(kEvents, 0);
    std::atomic<int> count{0};
    std::thread relay([&] {
        pollfd fds[2] = {{device[0], POLLIN, 0}, {back[0], POLLIN, 0}};
        RecordBytes b{};
        while (true) {
            ::poll(fds, 2, -1);
            // Any revents bit counts, hangup included. Once the writer closes, the read returns 0
            // and the relay ends.
            if (fds[0].revents) {
                char c;
                if (::read(device[0], &c, 1) != 1)
                    break;
                // The content is irrelevant, zeros at first and later the last record echoed back;
                // only its size matches the real traffic.
                writeAll(toEngine[1], b.data(), b.size());
            }
            if (fds[1].revents) {
                if (!readRecord(back[0], b))
                    break;
                const int i = count.load(std::memory_order_relaxed);
                if (i < kEvents)
                    done[i] = nowNs();
                count.store(i + 1, std::memory_order_release);
            }
        }
        ::close(toEngine[1]);
    });
    std::thread engine([&] {
        RecordBytes b;
        while (readRecord(toEngine[0], b))
            writeAll(back[1], b.data(), b.size());
        ::close(back[1]);
    });
    std::int64_t next = nowNs();
    for (int i = 0; i < kEvents; ++i) {
        next += kPeriodNs;
        paceTo(next);
        sent[i] = nowNs();
        writeAll(device[1], "e", 1);
    }
    // Every slot of done must be filled before the subtraction below.
    while (count.load(std::memory_order_acquire) < kEvents)
        paceTo(nowNs() + 1'000'000);
    ::close(device[1]);
    // Closing the device pipe ends the threads in a chain: the relay stops and closes toEngine[1],
    // which ends the engine's reading.
    engine.join();
    relay.join();
    std::vector<std::int64_t> rtt;
    for (int i = 0; i < kEvents; ++i)
        rtt.push_back(done[i] - sent[i]);
    return rtt;
}

// The guard's own work for one click, without any wakeup: device read, event record, verdict
// decode and re-send, called directly on one thread.
class LastRecord : public Output {
public:
    void send(const RecordBytes& b) override {
        last = b;
        // Counts records sent; guardWork uses it as the number of the latest event, which holds
        // while the guard numbers its records from 1 without gaps.
        ++seq;
    }
    bool congested() const override { return false; }
    RecordBytes last{};
    std::uint32_t seq = 0;
};

std::vector<std::int64_t> guardWork() {
    FakeDeviceLayer layer;
    layer.setRealClock(true);
    layer.add("pad", touchpadProperties("internal"), BUS_I8042);
    LastRecord out;
    Guard guard(layer, out);
    std::uint32_t seq = 1;
    auto engine = [&](const Message& m) {
        const RecordBytes b = encode(seq++, m);
        guard.onInput(b);
    };
    engine(Hello{Role::Engine});
    engine(Configure{true});
    const std::uint32_t pad = guard.grabbedIds().at(0);
    std::vector<std::int64_t> ns;
    for (int i = 0; i < kEvents; ++i) {
        // Queued before the clock starts, so the cost of faking the event is not measured.
        layer.queue("pad", EV_KEY, BTN_LEFT, i % 2 == 0 ? 1 : 0);
        const std::int64_t start = nowNs();
        // The event record must reach out within this call, because the verdict on the next line
        // reads out.seq.
        guard.onDeviceReadable(pad);
        engine(Verdict{out.seq, true});
        ns.push_back(nowNs() - start);
    }
    return ns;
}

// The real program: started, configured, then its resident memory and threads.
bool guardAtRest(bool blockPointers) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
        return false;
    const pid_t pid = ::fork();
    // The child takes the pipes as stdin and stdout; dup2 clears close-on-exec on the copies,
    // while the originals close at exec. If exec fails, the child exits and the parent sees end of
    // file instead of a device list.
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::execl(PULCRO_GUARD_PATH, PULCRO_GUARD_PATH, nullptr);
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    for (const Message& m : {Message{Hello{Role::Engine}}, Message{Configure{blockPointers}}}) {
        const RecordBytes b = encode(m.index() == 0 ? 1 : 2, m);
        writeAll(in[1], b.data(), b.size());
    }
    RecordBytes b;
    bool listed = false, failed = false;
    std::uint32_t devices = 0;
    while (!listed && !failed && readRecord(out[0], b)) {
        const DecodeResult r = decode(b);
        if (!r.record)
            break;
        if (const auto* end = std::get_if<DeviceListEnd>(&r.record->message)) {
            listed = true;
            devices = end->grabbed + end->waiting;
        }
        failed = std::holds_alternative<Error>(r.record->message);
    }
    // The figures are read while in[1] is still open, so the guard has not yet seen its input end.
    if (listed) {
        std::printf("guard at rest (%s, %u devices held):",
                    blockPointers ? "keyboards and pad" : "keyboards", devices);
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmRSS", 0) == 0 || line.rfind("Threads", 0) == 0)
                std::printf("  %s", line.c_str());
        std::printf("\n");
    }
    ::close(in[1]);
    ::waitpid(pid, nullptr, 0);
    ::close(out[0]);
    return listed;
}

} // namespace

int main() {
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) > 0)
        std::printf("machine load average %.1f over %u cores\n", load[0],
                    std::thread::hardware_concurrency());
    const auto bare = percentiles(bareRoundTrips());
    const auto rtt = guardRoundTrips();
    // Percentiles need at least one sample, so the run stops here without any.
    if (rtt.empty()) {
        std::printf("guard round trip: no clicks came back\n");
        return 0;
    }
    const auto guard = percentiles(rtt);
    std::printf("%-44s %9s %9s %9s\n", "click -> re-sent, 1000 events/s", "p50 us", "p99 us",
                "max us");
    std::printf("%-44s %9.1f %9.1f %9.1f\n", "reference: three bare pipe hops", bare.p50, bare.p99,
                bare.max);
    std::printf("%-44s %9.1f %9.1f %9.1f   (%zu of %d)\n", "guard loop + engine verdict", guard.p50,
                guard.p99, guard.max, rtt.size(), kEvents);
    const auto work = percentiles(guardWork());
    std::printf("%-44s %9.1f %9.1f %9.1f\n", "guard's own work per click (no wakeups)", work.p50,
                work.p99, work.max);
    std::printf("goal p99 <= 200 us through the loop: %s\n",
                guard.p99 <= 200.0 ? "met" : "not met");
    // Pointer blocking needs uinput; where there is none, the keyboards alone.
    if (!guardAtRest(true))
        guardAtRest(false);
    return 0;
}
