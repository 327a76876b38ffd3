// Sound: how soon a click reaches the output (on an open output and on one a click must open
// first), what building a pool costs, what a pool weighs.
// Runs on whatever SDL opens here (the dummy driver without a sound card); set SDL_AUDIODRIVER to
// choose. Device latency after the callback is not included.

#include "platform/linux/audio/AudioMixer.h"
#include "platform/linux/audio/ClipDecoder.h"
#include "platform/linux/audio/SdlAudioService.h"
#include "platform/testing/SimulatedPlatform.h"
#include "sound/KeySoundPlayer.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace pulcro;
using Clock = std::chrono::steady_clock;

std::string sound(const std::string& name, const std::string& ext) {
    return std::string(PULCRO_RESOURCE_DIR) + "/Sounds/" + name + "." + ext;
}

void installSounds(SimulatedPlatform& p, bool completion) {
    for (KeySound s : kAllKeySounds) {
        p.resources[std::string("Sounds/") + resourceName(s) + "." + fileExtension(s)] =
            sound(resourceName(s), fileExtension(s));
    }
    if (completion)
        p.resources["Sounds/level-up.m4a"] = sound("level-up", "m4a");
}

// Notes the time of the first non-zero sample after it is armed.
// Also keeps the longest gap between two callbacks, the driver's own jitter.
struct OnsetTap {
    std::atomic<bool> armed{false};
    std::atomic<Clock::rep> heard{0};
    Clock::time_point last{};
    std::atomic<Clock::rep> longestGap{0};
    static void tap(const float* samples, std::size_t frames, void* self) {
        auto* t = static_cast<OnsetTap*>(self);
        const auto now = Clock::now();
        if (t->last != Clock::time_point{})
            t->longestGap.store(std::max(t->longestGap.load(), (now - t->last).count()));
        t->last = now;
        if (!t->armed.load(std::memory_order_acquire))
            return;
        for (std::size_t i = 0; i < 2 * frames; ++i) {
            if (samples[i] != 0.0f) {
                t->heard.store(now.time_since_epoch().count(), std::memory_order_relaxed);
                t->armed.store(false, std::memory_order_release);
                return;
            }
        }
    }
};

void BM_ClickToFirstSample(benchmark::State& state) {
    SimulatedPlatform platform;
    installSounds(platform, false);
    SdlAudioService audio(&ClipDecoder::decode);
    KeySoundPlayer sounds(audio, platform.resourceLocator());
    sounds.configure(KeySound::keyboardClick, 1.0);
    OnsetTap onset;
    audio.mixer().setOutputTap(&OnsetTap::tap, &onset);
    const auto period = std::chrono::microseconds(1'000'000LL * audio.mixer().bufferFrames() /
                                                  audio.mixer().sampleRate());
    std::vector<double> ms;
    for (auto _ : state) {
        ms.clear();
        unsigned seed = 12345;
        for (int i = 0; i < 100; ++i) {
            // Let the previous click end, then press at a varying point of the period.
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            seed = seed * 1103515245u + 12345u;
            std::this_thread::sleep_for(period * ((seed >> 16) % 100) / 100);
            onset.armed.store(true, std::memory_order_release);
            const auto start = Clock::now();
            sounds.playClick();
            while (onset.armed.load(std::memory_order_acquire))
                std::this_thread::yield();
            const Clock::time_point heard{Clock::duration(onset.heard.load())};
            ms.push_back(std::chrono::duration<double, std::milli>(heard - start).count());
        }
    }
    audio.mixer().setOutputTap(nullptr, nullptr);
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
    state.counters["period_ms"] = std::chrono::duration<double, std::milli>(period).count();
    state.counters["longest_callback_gap_ms"] =
        std::chrono::duration<double, std::milli>(Clock::duration(onset.longestGap.load())).count();
    state.counters["buffer_frames"] = audio.mixer().bufferFrames();
    state.counters["rate_hz"] = audio.mixer().sampleRate();
    state.SetLabel("driver " + audio.mixer().driver() + ", 100 clicks");
}
BENCHMARK(BM_ClickToFirstSample)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first click after a silence, during a lock with click sounds on: the output was closed
// after its linger, so the click opens it again. From playClick to the first sample in the
// callback, and how long playClick held the main thread (the opening is part of it).
void BM_FirstClickAfterSilence(benchmark::State& state) {
    SimulatedPlatform platform;
    installSounds(platform, false);
    SdlAudioService audio(&ClipDecoder::decode, &platform.timers());
    KeySoundPlayer sounds(audio, platform.resourceLocator());
    sounds.configure(KeySound::keyboardClick, 1.0);
    sounds.setClicksExpected(true);
    OnsetTap onset;
    audio.mixer().setOutputTap(&OnsetTap::tap, &onset);
    std::vector<double> ms, blocked, closing;
    for (auto _ : state) {
        ms.clear();
        blocked.clear();
        closing.clear();
        for (int i = 0; i < 30; ++i) {
            // The silence: the linger runs out on the (simulated) main loop and the output closes.
            while (audio.mixer().isOpen()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                platform.advance(0.1);
                const auto check = Clock::now();
                platform.runDueSingleShots();
                if (!audio.mixer().isOpen())
                    closing.push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - check).count());
            }
            onset.armed.store(true, std::memory_order_release);
            const auto start = Clock::now();
            sounds.playClick();
            const auto returned = Clock::now();
            while (onset.armed.load(std::memory_order_acquire))
                std::this_thread::yield();
            const Clock::time_point heard{Clock::duration(onset.heard.load())};
            ms.push_back(std::chrono::duration<double, std::milli>(heard - start).count());
            blocked.push_back(std::chrono::duration<double, std::milli>(returned - start).count());
        }
    }
    audio.mixer().setOutputTap(nullptr, nullptr);
    std::sort(ms.begin(), ms.end());
    std::sort(blocked.begin(), blocked.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
    state.counters["playClick_median_ms"] = blocked[blocked.size() / 2];
    state.counters["playClick_max_ms"] = blocked.back();
    if (!closing.empty()) {
        std::sort(closing.begin(), closing.end());
        state.counters["close_median_ms"] = closing[closing.size() / 2];
        state.counters["close_max_ms"] = closing.back();
    }
    state.counters["opens"] = audio.mixer().opens();
    state.SetLabel("driver " + audio.mixer().driver() +
                   ", 30 clicks, each after the output closed");
}
BENCHMARK(BM_FirstClickAfterSilence)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Main-thread cost of one playClick on a ready pool.
void BM_PlayClick(benchmark::State& state) {
    SimulatedPlatform platform;
    installSounds(platform, false);
    SdlAudioService audio(&ClipDecoder::decode);
    KeySoundPlayer sounds(audio, platform.resourceLocator());
    sounds.configure(KeySound::keyboardClick, 0.35);
    for (auto _ : state)
        sounds.playClick();
}
BENCHMARK(BM_PlayClick);

// A pool of 12 from nothing decoded: the clip is decoded in every iteration, since the last
// player of the previous pool took it away.
void BM_BuildPoolOf12(benchmark::State& state) {
    const KeySound which = kAllKeySounds[static_cast<std::size_t>(state.range(0))];
    SimulatedPlatform platform;
    installSounds(platform, false);
    SdlAudioService audio(&ClipDecoder::decode);
    audio.mixer();
    for (auto _ : state) {
        KeySoundPlayer sounds(audio, platform.resourceLocator());
        sounds.configure(which, 0.35);
        benchmark::DoNotOptimize(sounds.players().size());
    }
    state.SetLabel(std::string(resourceName(which)) + "." + fileExtension(which));
}
BENCHMARK(BM_BuildPoolOf12)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// What the engine does at start: the pool and the completion player.
void BM_FirstConfigure(benchmark::State& state) {
    SimulatedPlatform platform;
    installSounds(platform, true);
    SdlAudioService audio(&ClipDecoder::decode);
    audio.mixer();
    for (auto _ : state) {
        KeySoundPlayer sounds(audio, platform.resourceLocator());
        sounds.configure(KeySound::keyboardClick, 0.35);
        benchmark::DoNotOptimize(sounds.completionPlayer());
    }
}
BENCHMARK(BM_FirstConfigure)->Unit(benchmark::kMillisecond);

std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

// Heap taken by a pool of 12 players against 12 separate decodes of the same file.
void BM_PoolMemory(benchmark::State& state) {
    const KeySound which = kAllKeySounds[static_cast<std::size_t>(state.range(0))];
    const std::string path = sound(resourceName(which), fileExtension(which));
    SimulatedPlatform platform;
    installSounds(platform, false);
    SdlAudioService audio(&ClipDecoder::decode);
    audio.mixer();
    std::size_t pool = 0, separate = 0, clip = 0;
    for (auto _ : state) {
        {
            const std::size_t before = heapInUse();
            KeySoundPlayer sounds(audio, platform.resourceLocator());
            sounds.configure(which, 0.35);
            pool = heapInUse() - before;
            clip = audio.decodedBytes();
        }
        {
            const std::size_t before = heapInUse();
            std::vector<std::optional<DecodedClip>> copies;
            for (int i = 0; i < KeySoundPlayer::poolSize; ++i)
                copies.push_back(ClipDecoder::decode(path, audio.mixer().sampleRate()));
            separate = heapInUse() - before;
        }
    }
    state.counters["clip_bytes"] = static_cast<double>(clip);
    state.counters["pool_bytes"] = static_cast<double>(pool);
    state.counters["12_decodes_bytes"] = static_cast<double>(separate);
    state.counters["pool_in_clips"] = static_cast<double>(pool) / static_cast<double>(clip);
    state.SetLabel(std::string(resourceName(which)) + "." + fileExtension(which));
}
BENCHMARK(BM_PoolMemory)->DenseRange(0, 3)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
