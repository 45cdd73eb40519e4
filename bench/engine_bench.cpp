#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Core/Behaviour.h"
#include "engine/Core/Event.h"
#include "engine/Core/Runtime.h"

using namespace engine;

namespace {

class Empty final : public Behaviour {};

Routine WaitFrames() {
    while (true) co_await NextFrame();
}

// One frame over N enabled behaviours whose hooks do nothing.
void BM_TickBehaviours(benchmark::State& state) {
    Runtime runtime;
    const int n = static_cast<int>(state.range(0));
    SceneObject* root = SceneObject::Create("root");
    for (int i = 0; i < n; ++i) root->AddComponent<Empty>();
    runtime.Tick(1.0f / 60);
    for (auto _ : state) runtime.Tick(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TickBehaviours)->Arg(10000);

// One frame resuming N routines that each await the next frame.
void BM_RoutineResume(benchmark::State& state) {
    Runtime runtime;
    const int n = static_cast<int>(state.range(0));
    Empty* host = SceneObject::Create("host")->AddComponent<Empty>();
    host->SetEnabled(false);  // routines keep running; only their cost is measured
    for (int i = 0; i < n; ++i) host->StartRoutine(WaitFrames());
    runtime.Tick(1.0f / 60);
    for (auto _ : state) runtime.Tick(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RoutineResume)->Arg(10000);

// One raise reaching N subscribers.
void BM_EventRaise(benchmark::State& state) {
    Event<int> e;
    const int n = static_cast<int>(state.range(0));
    int sum = 0;
    for (int i = 0; i < n; ++i) e.Add([&sum](int v) { sum += v; });
    for (auto _ : state) {
        e.Raise(1);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_EventRaise)->Arg(100);

}  // namespace
