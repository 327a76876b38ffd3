// CPU time of one restore tick's work off the main thread: read the two levels from sysfs files
// (a built tree in a temporary folder; /sys reads are the same two open/read/close sequences)
// and compare them with the saved levels. Idle: both within the tolerance, nothing written.
#include "HardwareBenchSupport.h"
#include "engine/HardwareStateKeeper.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

using namespace pulcro;

void BM_RestoreWorkIdle(benchmark::State& state) {
    bench::SysfsTree tree;
    bench::BenchPlatform platform(tree.root());
    HardwareStateKeeper::SharedState shared;
    shared.brightness = *platform.brightness.read();
    shared.backlight = *platform.backlight.read();
    shared.generation = 1;
    for (auto _ : state)
        HardwareStateKeeper::restore(shared, platform.brightness, platform.backlight);
    state.counters["writes"] =
        static_cast<double>(platform.brightness.writes.load() + platform.backlight.writes.load());
}
BENCHMARK(BM_RestoreWorkIdle);

// The same work when nothing is locked: one atomic load.
void BM_RestoreWorkUnlocked(benchmark::State& state) {
    bench::SysfsTree tree;
    bench::BenchPlatform platform(tree.root());
    HardwareStateKeeper::SharedState shared;
    for (auto _ : state)
        HardwareStateKeeper::restore(shared, platform.brightness, platform.backlight);
}
BENCHMARK(BM_RestoreWorkUnlocked);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
