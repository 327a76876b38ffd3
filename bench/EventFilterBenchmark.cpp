// Cost of the event filter per event, beside a callback that only returns the event. Both are
// called through a function pointer, as the input tap calls them.
#include "engine/EventFilter.h"
#include "engine/KeyboardBlocker.h"
#include "platform/testing/SimulatedPlatform.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace pulcro;

FilterResult bareCallback(const InputEvent&, void*) { return FilterResult::pass; }

struct Engine {
    QTemporaryDir dir;
    SimulatedPlatform platform;
    SettingsStore settings{dir.filePath("settings.json")};
    KeyboardBlocker blocker{platform, settings};
    Engine() { blocker.lock(); }
};

void run(benchmark::State& state, InputFilterCallback callback, const InputEvent& event) {
    static Engine engine;
    InputFilterCallback volatile cb = callback;
    std::size_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cb(event, &engine.blocker));
        // Keep the deferred queue within its reserve, outside the timed part.
        if (++n % 2048 == 0) {
            state.PauseTiming();
            engine.platform.drainMainQueue();
            state.ResumeTiming();
        }
    }
    engine.platform.drainMainQueue();
}

const InputEvent kKeyDown{event_type::keyDown, 0, 0, true};
const InputEvent kFlags{event_type::flagsChanged, 56, 0, true};
const InputEvent kPointer{event_type::mouseMoved, 0, 0, true};
const InputEvent kMedia{event_type::systemDefined, 0, (16 << 16) | (0x0A << 8), true};

void BM_Bare_KeyDown(benchmark::State& s) { run(s, &bareCallback, kKeyDown); }
void BM_Filter_KeyDown(benchmark::State& s) { run(s, &keyboardEventFilter, kKeyDown); }
void BM_Bare_FlagsChanged(benchmark::State& s) { run(s, &bareCallback, kFlags); }
void BM_Filter_FlagsChanged(benchmark::State& s) { run(s, &keyboardEventFilter, kFlags); }
void BM_Bare_Pointer(benchmark::State& s) { run(s, &bareCallback, kPointer); }
void BM_Filter_Pointer(benchmark::State& s) { run(s, &keyboardEventFilter, kPointer); }
void BM_Bare_MediaKey(benchmark::State& s) { run(s, &bareCallback, kMedia); }
void BM_Filter_MediaKey(benchmark::State& s) { run(s, &keyboardEventFilter, kMedia); }

BENCHMARK(BM_Bare_KeyDown)->Iterations(2000000);
BENCHMARK(BM_Filter_KeyDown)->Iterations(2000000);
BENCHMARK(BM_Bare_FlagsChanged)->Iterations(2000000);
BENCHMARK(BM_Filter_FlagsChanged)->Iterations(2000000);
BENCHMARK(BM_Bare_Pointer)->Iterations(2000000);
BENCHMARK(BM_Filter_Pointer)->Iterations(2000000);
BENCHMARK(BM_Bare_MediaKey)->Iterations(2000000);
BENCHMARK(BM_Filter_MediaKey)->Iterations(2000000);

} // namespace

BENCHMARK_MAIN();
