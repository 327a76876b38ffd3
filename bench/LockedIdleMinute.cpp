// CPU time of the program while a lock is on and nobody touches anything: the engine on the Qt
// main loop with its 40 ms restore timer (25 ticks a second), each tick's work on the global
// thread pool reading the two levels from sysfs files. Input interception is simulated, so no
// display is needed; everything else a locked, idle minute runs is the real thing.
// Usage: bench_locked_idle [seconds]   (default 60)
#include "HardwareBenchSupport.h"
#include "engine/KeyboardBlocker.h"
#include "model/SettingsStore.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>
#include <time.h>

namespace {

double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double monotonicSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

struct Figures {
    double wall = 0;
    double cpu = 0;
    long restores = 0;
};

// Runs the main loop for `seconds`, locked or not, and measures the process.
Figures run(pulcro::KeyboardBlocker& engine, pulcro::bench::BenchPlatform& platform, double seconds,
            bool locked) {
    if (locked)
        engine.lock();
    const long readsBefore = platform.brightness.reads.load();
    const double cpu0 = processCpuSeconds();
    const double wall0 = monotonicSeconds();
    QTimer::singleShot(static_cast<int>(seconds * 1000), QCoreApplication::instance(),
                       &QCoreApplication::quit);
    QCoreApplication::exec();
    Figures f;
    f.wall = monotonicSeconds() - wall0;
    f.cpu = processCpuSeconds() - cpu0;
    f.restores = platform.brightness.reads.load() - readsBefore;
    if (locked)
        engine.unlock();
    return f;
}

void print(const char* name, const Figures& f) {
    std::printf("%-22s wall %6.2f s  cpu %8.4f s  %6.3f %% of one core  restores %5ld (%.1f/s)  "
                "cpu per restore tick %.1f us\n",
                name, f.wall, f.cpu, 100.0 * f.cpu / f.wall, f.restores, f.restores / f.wall,
                f.restores > 0 ? 1e6 * f.cpu / static_cast<double>(f.restores) : 0.0);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    QTemporaryDir settingsDir;
    pulcro::bench::SysfsTree tree;
    pulcro::bench::BenchPlatform platform(tree.root());
    pulcro::SettingsStore settings(settingsDir.filePath("settings.json"));
    pulcro::KeyboardBlocker engine(platform.sim, settings);

    const Figures unlocked = run(engine, platform, seconds / 6, false);
    const Figures locked = run(engine, platform, seconds, true);
    print("unlocked, idle", unlocked);
    print("locked, idle", locked);
    const double extra = locked.cpu / locked.wall - unlocked.cpu / unlocked.wall;
    std::printf("the lock adds %.3f %% of one core (goal: under 0.5 %%); writes %ld\n",
                100.0 * extra,
                platform.brightness.writes.load() + platform.backlight.writes.load());
    return 0;
}
