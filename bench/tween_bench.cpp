#include <benchmark/benchmark.h>

#include <limits>

#include "character/Tweens/Tweens.h"
#include "engine/Core/Runtime.h"

using namespace engine;

namespace {

// One frame of the scene's tween driver over N float tweens that keep playing (ping-pong, looping
// without end), each reporting its value to a callback as the camera parts' tweens do.
void BM_TweenDriver(benchmark::State& state) {
    Runtime runtime;
    const int n = static_cast<int>(state.range(0));
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) {
        ValueTween<float>* tween = Tweens::Get<float>(0.0f, 1.0f, 0.5f + 0.001f * i, [&sum](float v) { sum += v; });
        tween->SetEase(EaseType::QuadInOut).SetLoop(std::numeric_limits<int>::max(), true).Play();
    }
    runtime.Tick(1.0f / 60);
    for (auto _ : state) {
        runtime.Tick(1.0f / 60);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["per_tween"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenDriver)->Arg(1000);

}  // namespace
