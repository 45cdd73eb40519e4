#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "bench/BenchRuntime.h"
#include "engine/Content/EventChannel.h"
#include "engine/Content/SceneLoader.h"
#include "engine/Content/StartupHooks.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneObject.h"
#include "engine/Services/Analytics.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "game/Economy/EconomyManager.h"
#include "game/Events/NamedEvents.h"
#include "game/Scenes/SceneLoader.h"

using namespace engine;

namespace {

// One int raise reaching `range(0)` listeners.
void BM_NamedEventRaise(benchmark::State& state) {
    BenchRuntime bench;
    EventChannel* channel = EventChannel::Get(NamedEvents::OnEXPGiven);
    long long heard = 0;
    for (int i = 0; i < state.range(0); ++i)
        channel->Raised.Add([&heard](const EventPayload& payload) { heard += std::get<int>(payload); });
    for (auto _ : state) channel->Raise(1);
    benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_NamedEventRaise)->Arg(10);

// One soft-currency credit through its event, with the player state's file write it makes.
void BM_EconomyCredit(benchmark::State& state) {
    BenchRuntime bench;
    SceneObject::Create("Economy")->AddComponent<EconomyManager>();
    EventChannel* channel = EventChannel::Get(NamedEvents::OnSCGiven);
    for (auto _ : state) channel->Raise(1);
    benchmark::DoNotOptimize(PlayerLocalData::GetSoftCurrency());
}
BENCHMARK(BM_EconomyCredit)->Unit(benchmark::kMicrosecond);

// One design event, kept in memory and appended to the analytics file. The memory is emptied now and
// then, as a long run of loads would never gather a million events.
void BM_AnalyticsDesignEvent(benchmark::State& state) {
    BenchRuntime bench;
    int sent = 0;
    for (auto _ : state) {
        Analytics::DesignEvent("LoadScene:Pine Forest", 6.25f);
        if (++sent % 4096 == 0) {
            state.PauseTiming();
            Analytics::ClearEvents();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_AnalyticsDesignEvent)->Unit(benchmark::kMicrosecond);

// A first boot: the boot scene with answering stand-ins, at a fixed frame time and unthrottled, up to
// the first frame of the first map after its loading screen went.
void BM_BootToFirstGameFrame(benchmark::State& state) {
    constexpr float FRAME = 1.0f / 60.0f;
    for (auto _ : state) {
        BenchRuntime bench;
        StartupHooks::RunAll();
        engine::SceneLoader::Load("Boot");
        bool reached = false;
        for (int frame = 0; frame < 3000 && !reached; ++frame) {
            bench.runtime->Tick(FRAME);
            const ::SceneLoader* loader = ::SceneLoader::Instance();
            const Scene* open = bench.runtime->ActiveScene();
            reached = loader && loader->IsIdle() && loader->LoadedSceneHandle() != 0 && open &&
                      open->Name() != "Boot";
        }
        if (!reached) state.SkipWithError("the first map never opened");
        bench.runtime->Tick(FRAME);
        state.PauseTiming();
        bench.runtime.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BootToFirstGameFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
