// Cost of the event filter per event, beside a callback that only returns the event. Both are
// called through a function pointer, as the input tap calls them.
#include "engine/EngineProbe.h"
#include "engine/EventFilter.h"
#include "engine/KeyboardBlocker.h"
#include "model/SettingsStore.h"
#include "platform/testing/SimulatedPlatform.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace pulcro;

FilterResult bareCallback(const InputEvent&, void*) {
    return FilterResult::pass;
}

struct Engine {
    QTemporaryDir dir;
    SimulatedPlatform platform;
    SettingsStore settings{dir.filePath("settings.json")};
    KeyboardBlocker blocker{platform, settings};
    Engine() { blocker.lock(); }
};

// Each iteration delivers a batch of events; the main loop's drain runs untimed between
// batches so the deferred queue stays within its reserve. Time per event = time / kBatch.
constexpr int kBatch = 1024;

void run(benchmark::State& state, InputFilterCallback callback, const InputEvent& event) {
    static Engine engine;
    InputFilterCallback volatile cb = callback;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            benchmark::DoNotOptimize(cb(event, EngineProbe(engine.blocker).filterUserData()));
        state.PauseTiming();
        engine.platform.drainMainQueue();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

const InputEvent kKeyDown = InputEvent::key(KEY_A, true);
const InputEvent kFlags = InputEvent::modifier(KEY_LEFTSHIFT);
const InputEvent kPointer = InputEvent::motion();
const InputEvent kMedia = InputEvent::mediaKey(KEY_PLAYPAUSE, true);

void BM_Bare_KeyDown(benchmark::State& s) {
    run(s, &bareCallback, kKeyDown);
}
void BM_Filter_KeyDown(benchmark::State& s) {
    run(s, &keyboardEventFilter, kKeyDown);
}
void BM_Bare_FlagsChanged(benchmark::State& s) {
    run(s, &bareCallback, kFlags);
}
void BM_Filter_FlagsChanged(benchmark::State& s) {
    run(s, &keyboardEventFilter, kFlags);
}
void BM_Bare_Pointer(benchmark::State& s) {
    run(s, &bareCallback, kPointer);
}
void BM_Filter_Pointer(benchmark::State& s) {
    run(s, &keyboardEventFilter, kPointer);
}
void BM_Bare_MediaKey(benchmark::State& s) {
    run(s, &bareCallback, kMedia);
}
void BM_Filter_MediaKey(benchmark::State& s) {
    run(s, &keyboardEventFilter, kMedia);
}

// The deferred half of a key press on the main loop: mark the key, progress, completion check.
void BM_Deferred_KeyPress(benchmark::State& state) {
    static Engine engine;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kBatch; ++i)
            keyboardEventFilter(kKeyDown, EngineProbe(engine.blocker).filterUserData());
        state.ResumeTiming();
        engine.platform.drainMainQueue();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

BENCHMARK(BM_Bare_KeyDown)->Iterations(2000);
BENCHMARK(BM_Filter_KeyDown)->Iterations(2000);
BENCHMARK(BM_Bare_FlagsChanged)->Iterations(2000);
BENCHMARK(BM_Filter_FlagsChanged)->Iterations(2000);
BENCHMARK(BM_Bare_Pointer)->Iterations(2000);
BENCHMARK(BM_Filter_Pointer)->Iterations(2000);
BENCHMARK(BM_Bare_MediaKey)->Iterations(2000);
BENCHMARK(BM_Filter_MediaKey)->Iterations(2000);
BENCHMARK(BM_Deferred_KeyPress)->Iterations(2000);

} // namespace

BENCHMARK_MAIN();
