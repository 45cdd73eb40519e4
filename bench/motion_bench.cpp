#include <benchmark/benchmark.h>

#include "character/Motion/Spring3D.h"

namespace {

// One motion spring over one 60 fps frame (a single sub-step). The target swings every 64 frames so
// the spring never comes to rest and every call integrates.
void BM_Spring3DEvaluate(benchmark::State& state) {
    Spring3D spring;
    unsigned frame = 0;
    for (auto _ : state) {
        spring.SetTargetValue((++frame & 64u) ? glm::vec3(0.1f, -0.05f, 0.02f) : glm::vec3(-0.1f, 0.05f, 0.0f));
        benchmark::DoNotOptimize(spring.Evaluate(1.0f / 60.0f));
    }
}
BENCHMARK(BM_Spring3DEvaluate);

}  // namespace
