#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "bench/BenchDriving.h"
#include "bench/BenchRuntime.h"
#include "character/Character/Player.h"
#include "engine/Content/EventChannel.h"
#include "engine/Content/SceneLoader.h"
#include "engine/Content/StartupHooks.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneObject.h"
#include "engine/Input/Input.h"
#include "engine/Input/TouchControls.h"
#include "engine/Services/Analytics.h"
#include "engine/Widgets/CanvasGroup.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "game/Economy/EconomyManager.h"
#include "game/Events/NamedEvents.h"
#include "game/Modes/GameManager.h"
#include "game/Scenes/SceneLoader.h"
#include "game/Vehicles/EnterVehicleInteractable.h"
#include "ui/Character/CharacterUIBehaviour.h"
#include "ui/Character/PlayerUI.h"
#include "ui/Panels/CanvasPanelUI.h"
#include "vehicle/Controller/Veltrum_CarController.h"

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

// A HUD part that subscribes to nothing: what is timed is the binding itself.
class IdlePart : public CharacterUIBehaviour {};

// Binding a player interface of `range(0)` parts to one player, then to another (each time every part
// detaches from the old player and attaches to the new one).
void BM_AttachPlayerUI(benchmark::State& state) {
    BenchRuntime bench;
    SceneObject* hud = SceneObject::Create("HUD");
    auto* ui = hud->AddComponent<PlayerUI>();
    for (int i = 0; i < state.range(0); ++i)
        SceneObject::Create("Part", &hud->GetTransform())->AddComponent<IdlePart>();
    Player* a = SceneObject::Create("A")->AddComponent<Player>();
    Player* b = SceneObject::Create("B")->AddComponent<Player>();
    bool toA = true;
    for (auto _ : state) {
        ui->AttachToCharacter(toA ? a : b);
        toA = !toA;
    }
}
BENCHMARK(BM_AttachPlayerUI)->Arg(50)->Unit(benchmark::kMicrosecond);

// Showing and hiding a panel over a layer of `range(0)` stacked panels.
void BM_PanelShowHide(benchmark::State& state) {
    BenchRuntime bench;
    auto Make = [] {
        SceneObject* object = SceneObject::Create("Panel");
        object->SetActive(false);
        object->AddComponent<CanvasGroup>();
        auto* panel = object->AddComponent<CanvasPanelUI>();
        panel->SetPanelLayer(3);
        object->SetActive(true);
        return panel;
    };
    for (int i = 0; i < state.range(0); ++i) Make()->Show();
    CanvasPanelUI* top = Make();
    for (auto _ : state) {
        top->Show();
        top->Hide();
    }
}
BENCHMARK(BM_PanelShowHide)->Arg(8);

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

// One frame of map 1 with the player at the wheel of the van at full throttle: the car controller, the
// touch rig, the exit watch, the fuel, the experience and the economy, and everything else the map runs.
void BM_GameSceneDrivingFrame(benchmark::State& state) {
    constexpr float FRAME = 1.0f / 60.0f;
    constexpr int CAMPER = 9;
    BenchRuntime bench;
    Runtime& runtime = *bench.runtime;
    StartupHooks::RunAll();
    PlayerLocalData::AddPlayerVehicle(CAMPER);
    PlayerLocalData::SetCurrentPlayerVehicle(CAMPER);
    PlayerLocalData::CompleteTutorial();
    if (!engine::SceneLoader::Load("PineForest")) {
        state.SkipWithError("map 1 did not load");
        return;
    }
    runtime.RunFrames(180, FRAME);
    const GameManager* manager = GameManager::Instance();
    SceneObject* vanObject = manager ? manager->SpawnedVehicle() : nullptr;
    Player* player = Player::LocalPlayer();
    auto* door = vanObject ? vanObject->GetComponentInChildren<EnterVehicleInteractable>(true) : nullptr;
    auto* van = vanObject ? vanObject->GetComponent<Veltrum_CarController>() : nullptr;
    if (!player || !door || !van) {
        state.SkipWithError("map 1 has no player or no van with a door");
        return;
    }
    door->OnInteract(*player);
    runtime.RunFrames(5, FRAME);
    TouchControls::SetAxis(Input::VERTICAL, 1.0f);
    const Vector3 start = van->GetTransform().Position();
    runtime.RunFrames(300, FRAME);
    // Back to the start well before the road's end.
    TimeDrivingFrames(state, runtime, *van, start, 700.0f);
    // Shows that the van was under way while measured.
    state.counters["km/h"] = van->speed();
    TouchControls::ReleaseAll();
}
BENCHMARK(BM_GameSceneDrivingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
