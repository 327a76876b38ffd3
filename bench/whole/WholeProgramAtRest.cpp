// Pulcro at rest, as a whole program, side by side with a bare Qt Quick window (one Rectangle and
// a Text) in the same run: both started on a private Xvfb, and with a private PulseAudio server
// on a null sink where pulseaudio is installed (SDL's dummy driver otherwise, or when asked).
// For each: process start to the first drawn frame, resident and anonymous memory, threads, and
// wake-ups and CPU over an idle interval; Pulcro once unlocked and once locked (locked through
// its lock button, clicked with XTest). Prints figures with the ratios to the bare window; never
// fails on a figure.
//
// Starts are measured in pairs, Pulcro's and the bare window's one after the other (which goes
// first alternating), with the machine's load before and after: the median of the pairs' ratios
// is the start figure. A first start (an empty cache folder) is measured beside the start after
// it, with the memory and libraries of each.
//
// Usage: bench_whole_program [--idle SECONDS] [--starts N] [--sound pulse|dummy]
//                            [--pulcro PATH] [--bare PATH] [--layout ansi|iso|jis]
//   --idle 60 (default) measures an idle minute each; --idle 10 is a quick run; --starts 10
//   (default) pairs. --bare takes another program in the bare window's place: a build of Pulcro
//   without one of its parts measures that part's cost, as the pairs' differences and the
//   memory beside each other. --layout draws that keyboard (the options menu's choice, stored
//   before the first start) instead of the one detected.
#include "LockButton.h"
#include "PictureCheck.h"
#include "PrivateSoundServer.h"
#include "ProcessReadings.h"
#include "PulcroProcess.h"
#include "ScreenCapture.h"
#include "XClient.h"
#include "XvfbServer.h"
#include "model/SettingsKeys.h"
#include "model/SettingsStore.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>

Q_IMPORT_QML_PLUGIN(PulcroPlugin)

namespace pulcro::bench {
namespace {

using testing::PulcroProcess;
using testing::ScreenCapture;
using testing::XClient;

struct Options {
    double idleSeconds = 60;
    int starts = 10;
    std::string sound = "pulse";
    std::string pulcro = PULCRO_BINARY;
    std::string bare = BARE_WINDOW_BINARY;
    std::string layout; // the detected one when empty
};

std::optional<Options> parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--idle" && hasValue)
            o.idleSeconds = std::atof(argv[++i]);
        else if (a == "--starts" && hasValue)
            o.starts = std::max(1, std::atoi(argv[++i]));
        else if (a == "--sound" && hasValue)
            o.sound = argv[++i];
        else if (a == "--pulcro" && hasValue)
            o.pulcro = argv[++i];
        else if (a == "--bare" && hasValue)
            o.bare = argv[++i];
        else if (a == "--layout" && hasValue)
            o.layout = argv[++i];
        else
            return std::nullopt;
    }
    if (o.idleSeconds <= 0 || (o.sound != "pulse" && o.sound != "dummy") ||
        (!o.layout.empty() && o.layout != "ansi" && o.layout != "iso" && o.layout != "jis"))
        return std::nullopt;
    return o;
}

void pause(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// The figures of one idle interval of one program.
struct AtRest {
    MemoryReading memory;
    IdleInterval::Result idle;
    int streams = -1;
    double serverCpuPercent = -1;
};

// Starts to the first frame, in pairs, and the machine's load around them.
struct Starts {
    std::vector<double> bareMs, pulcroMs, ratios, differences;
    double loadBefore = -1, loadAfter = -1;
};

struct FirstStart {
    bool done = false;
    double firstMs = 0, secondMs = 0, bareMs = 0;
    MemoryReading first, second;
};

// The one-minute load average.
double loadAverage() {
    FILE* f = std::fopen("/proc/loadavg", "r");
    double load = -1;
    if (f) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = -1;
        std::fclose(f);
    }
    return load;
}

struct Figures {
    std::vector<double> startMs;
    std::optional<AtRest> unlocked;
    std::optional<AtRest> locked;
    // Locked with click sounds on, a few keys pressed first: what remains between presses.
    std::optional<AtRest> lockedWithSounds;
    std::string note;
};

class Bench {
public:
    Bench(const Options& options, const std::string& display, const PrivateSoundServer* sound)
        : options_(options), input_(display), sound_(sound), screen_(input_.connection()) {
        PulcroProcess::writeIntroductionSeen(config_.path());
        if (!options.layout.empty())
            SettingsStore(config_.path() + QStringLiteral("/pulcro/settings.json"))
                .writeText(QLatin1String(settings::keyboardLayout),
                           QString::fromStdString(options.layout));
    }

    // Starts the program and waits for its first drawn frame; milliseconds from the start, or
    // none when no frame came within a minute.
    // cache: the cache folder it gets (the run's shared one when empty).
    std::optional<double> start(const std::string& binary, std::unique_ptr<PulcroProcess>& out,
                                const std::string& cache = {}) {
        const double t0 = monotonicSeconds();
        out = std::make_unique<PulcroProcess>(
            binary, config_.path(), std::vector<std::string>{},
            std::vector<std::pair<std::string, std::string>>{
                {"XDG_CACHE_HOME",
                 cache.empty() ? qEnvironmentVariable("XDG_CACHE_HOME").toStdString() : cache}});
        if (!out->started())
            return std::nullopt;
        xcb_window_t window = 0;
        while (monotonicSeconds() - t0 < 60 && out->running()) {
            if (!window)
                window = screen_.windowOfProcess(out->pid());
            if (window) {
                // A band across the middle: the first frame reaches the screen in one piece.
                const QRect r = screen_.rectOf(window);
                if (testing::looksDrawn(screen_.grab(QRect(r.x(), r.center().y(), r.width(), 8)))) {
                    windowRect_ = r;
                    return (monotonicSeconds() - t0) * 1000.0;
                }
            }
            pause(0.001);
        }
        return std::nullopt;
    }

    AtRest rest(pid_t pid) {
        // The pointer away from every window, so nothing is hovered.
        input_.moveTo(1279, 799);
        input_.sync();
        pause(3);
        AtRest r;
        IdleInterval interval(pid);
        const double end = monotonicSeconds() + options_.idleSeconds;
        const double serverCpu0 = sound_ ? cpuSeconds(sound_->pid()) : 0;
        const double wall0 = monotonicSeconds();
        while (monotonicSeconds() < end) {
            pause(std::min(1.0, end - monotonicSeconds()));
            interval.poll();
        }
        r.idle = interval.finish();
        if (sound_) {
            r.serverCpuPercent =
                100.0 * (cpuSeconds(sound_->pid()) - serverCpu0) / (monotonicSeconds() - wall0);
            r.streams = sound_->streams();
        }
        r.memory = readMemory(pid);
        return r;
    }

    // Clicks Pulcro's lock button; true once another client can no longer grab the keyboard.
    bool lock(const QRect& button) {
        const QPoint c = button.translated(windowRect_.topLeft()).center();
        input_.moveTo(c.x(), c.y());
        input_.sync();
        input_.click(1);
        input_.sync();
        const double deadline = monotonicSeconds() + 20;
        while (monotonicSeconds() < deadline) {
            if (input_.grabKeyboard() == XCB_GRAB_STATUS_ALREADY_GRABBED)
                return true;
            input_.ungrab();
            pause(0.05);
        }
        return false;
    }

    // One start of binary to its first frame, then ended; none when no frame came.
    std::optional<double> startOnce(const std::string& binary, const std::string& cache = {}) {
        std::unique_ptr<PulcroProcess> process;
        const auto ms = start(binary, process, cache);
        if (process && process->running())
            process->kill(SIGTERM);
        // The server and the system settle after the last one before the next starts.
        pause(1);
        return ms;
    }

    // Starts of the two programs in pairs, which of them goes first alternating, so that a
    // change of the machine's load meets both alike; each pair gives one ratio.
    Starts pairs(const std::string& bare, const std::string& pulcro) {
        Starts st;
        st.loadBefore = loadAverage();
        for (int i = 0; i < options_.starts; ++i) {
            std::optional<double> b, p;
            if (i % 2 == 0) {
                b = startOnce(bare);
                p = startOnce(pulcro);
            } else {
                p = startOnce(pulcro);
                b = startOnce(bare);
            }
            if (b)
                st.bareMs.push_back(*b);
            if (p)
                st.pulcroMs.push_back(*p);
            if (b && p && *b > 0) {
                st.ratios.push_back(*p / *b);
                st.differences.push_back(*p - *b);
            }
        }
        st.loadAfter = loadAverage();
        return st;
    }

    // A first start (a cache folder of its own, empty) and then a second one with what the first
    // left there, each to its first frame and then its memory once settled, beside a bare
    // window's start between them.
    FirstStart firstStart(const std::string& bare, const std::string& pulcro) {
        FirstStart f;
        QTemporaryDir cache;
        for (int which = 0; which < 2; ++which) {
            std::unique_ptr<PulcroProcess> process;
            const auto ms = start(pulcro, process, cache.path().toStdString());
            if (!ms || !process || !process->running())
                return f;
            pause(3);
            (which == 0 ? f.firstMs : f.secondMs) = *ms;
            (which == 0 ? f.first : f.second) = readMemory(process->pid());
            process->kill(SIGTERM);
            pause(1);
            if (which == 0) {
                if (const auto b = startOnce(bare))
                    f.bareMs = *b;
            }
        }
        f.done = true;
        return f;
    }

    Figures measure(const std::string& binary, const std::optional<QRect>& lockButton) {
        Figures f;
        std::unique_ptr<PulcroProcess> process;
        if (const auto ms = start(binary, process))
            f.startMs.push_back(*ms);
        if (!process || !process->running() || f.startMs.empty()) {
            f.note = "no window was drawn";
            return f;
        }
        f.unlocked = rest(process->pid());
        if (lockButton) {
            if (lock(*lockButton))
                f.locked = rest(process->pid());
            else
                f.note = "the lock did not take the keyboard";
        }
        process->kill(SIGTERM);
        if (lockButton && f.locked) {
            // Again with click sounds on: a few presses open the output, and the rest that
            // follows (after its 3 s settling) shows what stays of it between presses.
            pause(1);
            SettingsStore(config_.path() + QStringLiteral("/pulcro/settings.json"))
                .writeBool(QLatin1String(settings::keySoundEnabled), true);
            if (start(binary, process) && process->running() && lock(*lockButton)) {
                for (int i = 0; i < 5; ++i) {
                    input_.tap(38 + i); // a s d f g
                    input_.sync();
                    pause(0.1);
                }
                f.lockedWithSounds = rest(process->pid());
            }
            if (process && process->running())
                process->kill(SIGTERM);
            SettingsStore(config_.path() + QStringLiteral("/pulcro/settings.json"))
                .writeBool(QLatin1String(settings::keySoundEnabled), false);
        }
        return f;
    }

private:
    const Options& options_;
    XClient input_;
    const PrivateSoundServer* sound_;
    ScreenCapture screen_;
    // One settings folder (the introduction seen) for every start, so each start finds what the
    // previous one left, as a user's second start does.
    QTemporaryDir config_;
    QRect windowRect_;
};

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void row(const char* name, double bare, double pulcro, const char* unit, bool ratio = true) {
    std::printf("  %-34s %10.2f %s %10.2f %s", name, bare, unit, pulcro, unit);
    if (ratio && bare > 0)
        std::printf("   %5.2fx", pulcro / bare);
    std::printf("\n");
}

void rowLocked(const char* name, double pulcro, const char* unit) {
    std::printf("  %-34s %10s %s %10.2f %s\n", name, "-",
                std::string(std::strlen(unit), ' ').c_str(), pulcro, unit);
}

void printRest(const char* title, const AtRest* bare, const AtRest& p,
               const PrivateSoundServer* s) {
    std::printf("%s\n", title);
    if (bare) {
        row("wake-ups (threads and helpers)", bare->idle.wakeupsPerSecond, p.idle.wakeupsPerSecond,
            "/s");
        row("CPU (with helpers)", bare->idle.cpuPercent, p.idle.cpuPercent, "% ");
        row("threads (Pulcro's process)", bare->memory.threads, p.memory.threads, "  ");
        row("RSS", bare->memory.rssMiB, p.memory.rssMiB, "MB");
        row("anonymous memory", bare->memory.anonymousMiB, p.memory.anonymousMiB, "MB");
        row("shared libraries", bare->memory.libraries, p.memory.libraries, "  ");
        if (s) {
            row("streams on the sound server", bare->streams, p.streams, "  ", false);
            row("sound server CPU", bare->serverCpuPercent, p.serverCpuPercent, "% ", false);
        }
    } else {
        rowLocked("wake-ups (threads and helpers)", p.idle.wakeupsPerSecond, "/s");
        rowLocked("CPU (with helpers)", p.idle.cpuPercent, "% ");
        rowLocked("threads (Pulcro's process)", p.memory.threads, "  ");
        rowLocked("RSS", p.memory.rssMiB, "MB");
        rowLocked("anonymous memory", p.memory.anonymousMiB, "MB");
        if (s) {
            rowLocked("streams on the sound server", p.streams, "  ");
            rowLocked("sound server CPU", p.serverCpuPercent, "% ");
        }
    }
    std::printf("  FFmpeg decoder mapped: %s\n", p.memory.decoderMapped ? "yes" : "no");
    std::printf("  Pulcro's threads by name (count, wake-ups):");
    for (const auto& n : p.idle.byThread)
        std::printf(" %s x%d %.1f/s;", n.name.c_str(), n.threads, n.wakeupsPerSecond);
    std::printf("\n");
}

} // namespace
} // namespace pulcro::bench

int main(int argc, char** argv) {
    using namespace pulcro::bench;
    const auto options = parse(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: %s [--idle SECONDS] [--starts N] [--sound pulse|dummy] "
                     "[--pulcro PATH] [--bare PATH] [--layout ansi|iso|jis]\n",
                     argv[0]);
        return 2;
    }
    std::string whyNot;
    auto xvfb = pulcro::testing::XvfbServer::start(whyNot);
    if (!xvfb) {
        std::printf("skipped: needs a private X server: %s\n", whyNot.c_str());
        return 0;
    }
    setenv("DISPLAY", xvfb->display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    unsetenv("WAYLAND_DISPLAY");
    std::unique_ptr<PrivateSoundServer> sound;
    if (options->sound == "pulse") {
        sound = PrivateSoundServer::start(whyNot);
        if (!sound)
            std::printf("sound: SDL's dummy driver (%s)\n", whyNot.c_str());
    }
    // One cache folder for the whole run: the first start fills what later starts reuse.
    QTemporaryDir cache;
    setenv("XDG_CACHE_HOME", cache.path().toUtf8().constData(), 1);

    // This process opens Pulcro's window once to find the lock button, silently.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    QApplication app(argc, argv);
    const auto lockButton = pulcro::testing::lockButtonRect();
    if (sound) {
        unsetenv("SDL_AUDIODRIVER");
        setenv("PULSE_SERVER", sound->address().c_str(), 1);
        std::printf("sound: a private PulseAudio server with a null sink\n");
    }
    if (!lockButton)
        std::printf("no lock button found: the locked figures are left out\n");

    Bench bench(*options, xvfb->display(), sound.get());
    std::printf("Pulcro: %s\nkeyboard: %s\nidle intervals of %.0f s, %d pairs of starts\n\n",
                options->pulcro.c_str(),
                options->layout.empty() ? "as detected" : options->layout.c_str(),
                options->idleSeconds, options->starts);
    // Pulcro's first start, with nothing in its cache, and the start after it.
    const FirstStart first = bench.firstStart(options->bare, options->pulcro);
    // Both programs' starts, in pairs.
    const Starts starts = bench.pairs(options->bare, options->pulcro);
    const Figures bare = bench.measure(options->bare, std::nullopt);
    const Figures pulcro = bench.measure(options->pulcro, lockButton);
    if (!bare.note.empty() || !pulcro.note.empty())
        std::printf("bare window: %s; Pulcro: %s\n", bare.note.c_str(), pulcro.note.c_str());

    std::printf("%-36s %13s %13s   %s\n", "", "bare Qt Quick", "Pulcro", "ratio");
    std::printf(
        "start -> first frame, %zu pairs, which goes first alternating; load %.2f -> %.2f\n",
        starts.ratios.size(), starts.loadBefore, starts.loadAfter);
    row("medians", median(starts.bareMs), median(starts.pulcroMs), "ms", false);
    std::printf("  %-34s %27s   %5.2fx\n", "median of the pairs' ratios", "",
                median(starts.ratios));
    std::printf("  %-34s %27s %8.2f ms\n", "median of the pairs' differences", "",
                median(starts.differences));
    std::printf("  pairs (bare/Pulcro ms):");
    for (std::size_t i = 0; i < std::min(starts.bareMs.size(), starts.pulcroMs.size()); ++i)
        std::printf(" %.0f/%.0f", starts.bareMs[i], starts.pulcroMs[i]);
    std::printf("\n");
    if (first.done) {
        std::printf("first start (an empty cache) and the start after it, 3 s after the frame\n");
        row("start -> first frame, first start", first.bareMs, first.firstMs, "ms");
        row("start -> first frame, second start", first.bareMs, first.secondMs, "ms");
        rowLocked("RSS, first start", first.first.rssMiB, "MB");
        rowLocked("RSS, second start", first.second.rssMiB, "MB");
        rowLocked("anonymous memory, first start", first.first.anonymousMiB, "MB");
        rowLocked("anonymous memory, second start", first.second.anonymousMiB, "MB");
        rowLocked("shared libraries, first start", first.first.libraries, "  ");
        rowLocked("shared libraries, second start", first.second.libraries, "  ");
        std::printf("  FFmpeg decoder mapped, first start: %s\n",
                    first.first.decoderMapped ? "yes" : "no");
    } else {
        std::printf("first start: no window was drawn\n");
    }
    if (bare.unlocked && pulcro.unlocked)
        printRest("unlocked, at rest", &*bare.unlocked, *pulcro.unlocked, sound.get());
    if (pulcro.locked) {
        printRest("locked, at rest", nullptr, *pulcro.locked, sound.get());
        if (pulcro.unlocked)
            std::printf("  threads more than unlocked: %+d\n",
                        pulcro.locked->memory.threads - pulcro.unlocked->memory.threads);
    }
    if (pulcro.lockedWithSounds)
        printRest("locked, at rest, click sounds on (after five presses)", nullptr,
                  *pulcro.lockedWithSounds, sound.get());
    return 0;
}
