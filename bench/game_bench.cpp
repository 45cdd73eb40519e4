#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/Content/EventChannel.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/SceneObject.h"
#include "engine/Services/Analytics.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "game/Economy/EconomyManager.h"
#include "game/Events/NamedEvents.h"

using namespace engine;

namespace {

// A runtime writing into a private folder, removed at the end.
class BenchRuntime {
public:
    BenchRuntime() {
        std::filesystem::create_directories(_dataDir);
        setenv("PERSISTENT_DATA_DIR", _dataDir.c_str(), 1);
        PlayerLocalData::Unload();
        runtime = std::make_unique<Runtime>();
    }
    ~BenchRuntime() {
        runtime.reset();
        PlayerLocalData::Unload();
        std::error_code ec;
        std::filesystem::remove_all(_dataDir, ec);
    }
    std::unique_ptr<Runtime> runtime;

private:
    std::filesystem::path _dataDir =
        std::filesystem::temp_directory_path() / ("camper-game-bench-" + std::to_string(getpid()));
};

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

}  // namespace
