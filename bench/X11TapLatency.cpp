// Latency of the X11 lock under a ~100 keys/s xdotool sweep (9 ms between keys) on a private Xvfb:
// from the xcb event reaching the native event filter to the filter's drop decision, and from the
// key event to cleanedKeys changing. Prints median and p99; never fails. Counts only: no key is
// recorded.
#include "RealPlatformBase.h"
#include "XClient.h"
#include "XvfbServer.h"

#include "engine/KeyboardBlocker.h"
#include "model/SettingsStore.h"
#include "platform/linux/LinuxPlatform.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

// Slips a stopwatch between the real tap service and the engine while passing the engine's
// decisions through unchanged. TimedPlatform hands the engine a TimedTapService, which registers
// timedFilter in place of the engine's own callback; ArrivalStamp notes the time just before it,
// and the cleanedKeysChanged handler in run closes the second measure. They meet in the one global
// samples. The order in run matters: the display variables are set before the Qt application
// exists, the lock comes before the stamp, and the stamp before the first key.
extern char** environ;

namespace pulcro {
namespace {

using SteadyClock = std::chrono::steady_clock;

// arrival belongs to the key event being dispatched now, so each new one overwrites it.
// pressesAwaitingMark holds, oldest first, the arrivals of presses that were decided but not yet
// matched to a cleanedKeys change.
struct Samples {
    SteadyClock::time_point arrival{};
    std::deque<SteadyClock::time_point> pressesAwaitingMark;
    std::vector<double> decisionUs;
    std::vector<double> markUs;
    InputFilterCallback engineFilter = nullptr;
    void* engine = nullptr;
};
Samples samples;

// Installed after the tap's filter, so Qt asks it first: stamps the arrival of each key event.
class ArrivalStamp final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override {
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        // The whole response_type is compared, so an event made with SendEvent, which carries the
        // top bit as well, is not stamped.
        if (e->response_type == XCB_KEY_PRESS || e->response_type == XCB_KEY_RELEASE)
            samples.arrival = SteadyClock::now();
        // False leaves the event unhandled, so Qt goes on to the tap's filter.
        return false;
    }
};

// The engine's filter, timed: the decision is taken when it returns.
FilterResult timedFilter(const InputEvent& event, void*) {
    const FilterResult r = samples.engineFilter(event, samples.engine);
    const auto decided = SteadyClock::now();
    if (event.kind == InputKind::key) {
        samples.decisionUs.push_back(
            std::chrono::duration<double, std::micro>(decided - samples.arrival).count());
        // Only a press waits for a mark. Releases are timed above too, so 1000 keys give about
        // 2000 decisions but about 1000 queued presses.
        if (event.down)
            samples.pressesAwaitingMark.push_back(samples.arrival);
    }
    return r;
}

class TimedTapService final : public InputTapService {
public:
    explicit TimedTapService(InputTapService& real) : real_(real) {}
    std::unique_ptr<InputTap> createTap(TapScope scope, InputFilterCallback callback,
                                        void* userData) override {
        samples.engineFilter = callback;
        samples.engine = userData;
        // The user pointer is null because timedFilter finds the engine's callback and pointer in
        // samples. There is room for one pair only: a second tap would send the first one's events
        // to the newer callback as well.
        return real_.createTap(scope, &timedFilter, nullptr);
    }
    KeyCodeSet undeliverableKeys() const override { return real_.undeliverableKeys(); }
    bool seesBuiltInPointerOnly() const override { return real_.seesBuiltInPointerOnly(); }

private:
    InputTapService& real_;
};

// The real Linux platform with its tap service timed.
class TimedPlatform final : public testing::RealPlatformBase {
public:
    // The base, and real_ with it, is built before tap_ and destroyed after it, so real_ can be
    // asked for its service here.
    TimedPlatform()
        : RealPlatformBase(QStringLiteral(PULCRO_BUILD_BINDIR)), tap_(real_.inputTap()) {}
    InputTapService& inputTap() override { return tap_; }

private:
    TimedTapService tap_;
};

void report(const char* what, std::vector<double> us) {
    // Leaving here also keeps size() - 1 below from wrapping round on an empty vector.
    if (us.empty()) {
        std::printf("%-44s no samples\n", what);
        return;
    }
    std::sort(us.begin(), us.end());
    const auto at = [&](double q) {
        // Picks the nearest sample rather than interpolating. With 1000 samples, q = 0.99 gives
        // 989.01 + 0.5, cut to index 989, and q = 0.5 gives index 500.
        return us[std::min(us.size() - 1, static_cast<std::size_t>(q * (us.size() - 1) + 0.5))];
    };
    std::printf("%-44s median %8.1f us   p99 %8.1f us   max %8.1f us   (n=%zu)\n", what, at(0.5),
                at(0.99), us.back(), us.size());
}

int run(int argc, char** argv) {
    std::string whyNot;
    auto server = testing::XvfbServer::start(whyNot);
    if (!server || testing::findExecutable("xdotool").empty()) {
        std::printf("x11 tap latency: skipped (%s)\n",
                    server ? "xdotool is not installed" : whyNot.c_str());
        return 0;
    }
    ::setenv("DISPLAY", server->display().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::setenv("XDG_SESSION_TYPE", "x11", 1);
    ::unsetenv("WAYLAND_DISPLAY");
    QGuiApplication app(argc, argv);

    QTemporaryDir dir;
    TimedPlatform platform;
    SettingsStore settings(dir.filePath("settings.json"));
    KeyboardBlocker engine(platform, settings);
    // Each signal is matched to the oldest waiting press and removes just that one. A change that
    // comes while no press waits, such as one from the lock itself, adds no sample.
    QObject::connect(&engine, &KeyboardBlocker::cleanedKeysChanged, [] {
        if (samples.pressesAwaitingMark.empty())
            return;
        samples.markUs.push_back(std::chrono::duration<double, std::micro>(
                                     SteadyClock::now() - samples.pressesAwaitingMark.front())
                                     .count());
        samples.pressesAwaitingMark.pop_front();
    });
    engine.lock();
    if (!engine.isLocked()) {
        std::printf("x11 tap latency: skipped (the lock was refused)\n");
        return 0;
    }
    ArrivalStamp stamp;
    app.installNativeEventFilter(&stamp);

    // A focus window of another client, as a user's editor would be.
    testing::XClient other(server->display());
    other.createWindow(1000, 600, 100, 100);

    constexpr int kKeys = 1000;
    const char* keys[] = {"a", "s", "d", "f", "g", "h", "j", "k", "l", "q", "w", "r",
                          "t", "y", "u", "i", "o", "p", "z", "x", "c", "v", "b", "n",
                          "m", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "e"};
    std::vector<std::string> args = {"xdotool", "key", "--delay", "9"};
    for (int i = 0; i < kKeys; ++i)
        args.emplace_back(keys[i % (sizeof keys / sizeof *keys)]);
    // posix_spawnp wants a null-terminated array of char pointers. They point into the strings of
    // args, so args must be complete before this loop and stay untouched until the spawn.
    std::vector<char*> argvp;
    for (auto& a : args)
        argvp.push_back(a.data());
    argvp.push_back(nullptr);

    const auto start = SteadyClock::now();
    pid_t pid = -1;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argvp.data(), environ) != 0) {
        std::printf("x11 tap latency: skipped (xdotool did not start)\n");
        return 0;
    }
    int status = 0;
    bool done = false;
    // Goes on after xdotool exits until every key has its mark, as changes may still be on their
    // way. processEvents returns once nothing is pending, so the loop spins instead of sleeping,
    // which would add to the latencies.
    while (!done || samples.markUs.size() < static_cast<std::size_t>(kKeys)) {
        app.processEvents(QEventLoop::AllEvents, 5);
        // Once the child is reaped its pid is no longer ours, so done stops further waits on it.
        if (!done && ::waitpid(pid, &status, WNOHANG) == pid)
            done = true;
        // Fewer marks than keys would otherwise keep the loop running for good. The limit counts
        // from the spawn and applies only after xdotool has ended.
        if (done && SteadyClock::now() - start > std::chrono::seconds(60))
            break;
    }
    // Includes xdotool's own start and the wait for the last marks, so the printed rate is lower
    // than that of the sweep alone.
    const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
    engine.unlock();
    app.removeNativeEventFilter(&stamp);

    std::printf("x11 tap latency: %d keys by xdotool in %.1f s (%.0f keys/s), Xvfb\n", kKeys,
                seconds, kKeys / seconds);
    report("native filter -> drop decision (down, up)", samples.decisionUs);
    report("key event -> cleanedKeys changed", samples.markUs);
    std::printf("keys the other client received: %d\n", other.receive().keyPresses);
    return 0;
}

} // namespace
} // namespace pulcro

int main(int argc, char** argv) {
    return pulcro::run(argc, argv);
}
