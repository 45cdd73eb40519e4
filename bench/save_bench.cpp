/*
 * Times three parts of saving a game: gathering the state of many objects, writing it to a slot
 * and reading it back. A shared world of saveable objects is built outside the timing, and its
 * gathered data feeds the write and the load. The slot number given while gathering must match the
 * one loaded.
 */
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Runtime.h"
#include "engine/Rendering/RenderBackend.h"
#include "foundation/SaveSystem/ISaveableComponent.h"
#include "foundation/SaveSystem/LevelManager.h"
#include "foundation/SaveSystem/SaveLoadManager.h"
#include "foundation/SaveSystem/SaveableObject.h"

using namespace engine;

namespace {
// A minimal component that gives each object a small fixed record to save. Loading ignores the
// record, as no benchmark here restores objects.
struct Lantern : Behaviour, ISaveableComponent {
    struct Record : SaveRecord {
        CAMPER_FIELDS(Record, SaveRecord, fuel, lit)
    public:
        float fuel = 0;
        bool lit = false;
    };
    std::unique_ptr<SaveRecord> SaveMembers() override {
        auto r = std::make_unique<Record>();
        r->fuel = 0.5f;
        r->lit = true;
        return r;
    }
    void LoadMembers(const SaveRecord&) override {}
};
}  // namespace
CAMPER_REGISTER_TYPE(Lantern)
CAMPER_REGISTER_TYPE(Lantern::Record)

namespace {

// Builds the scene the three benchmarks share; the runtime is the first member, so it exists
// before anything is created in it.
struct World {
    Runtime runtime;
    NullRenderBackend renderer;
    std::vector<SaveableObject*> saveables;
    explicit World(int count) {
        auto dir = std::filesystem::temp_directory_path() / "camper-save-bench";
        std::filesystem::create_directories(dir);
        // Set before the managers are created, so they cannot pick up another folder at creation.
        setenv("PERSISTENT_DATA_DIR", dir.c_str(), 1);
        runtime.SetRenderBackend(&renderer);
        SaveLoadManager::CreateInstance();
        LevelManager::CreateInstance();
        for (int i = 0; i < count; ++i) {
            SceneObject* o = SceneObject::Create("item");
            o->GetTransform().SetPosition({float(i), 0, 0});
            saveables.push_back(o->AddComponent<SaveableObject>());
            o->AddComponent<Lantern>();
        }
        runtime.Tick(1.0f / 60);
    }
    // Collects one scene's worth of object data into a complete save, in the order the objects
    // were made.
    GameSaveData Gather() {
        SceneSaveData scene;
        scene._scene = "Main";
        for (SaveableObject* s : saveables) scene._objectData.push_back(s->GetSaveData());
        GameSaveData data;
        // Has to come before the next statement, which moves `scene` away while its name is still
        // needed here.
        data.Info = LevelManager::CreateGameSaveInfo(0, scene._scene);
        data.Data = std::vector<SceneSaveData>{std::move(scene)};
        return data;
    }
};

// What the main thread does before the worker takes over: copy every saveable's state and encode the
// screenshot.
void BM_SaveSlotMainThread(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(world.Gather());
}
BENCHMARK(BM_SaveSlotMainThread)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_WriteSlotWorker(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)));
    // Gathered once outside the loop, so the time covers the writing alone; each pass saves the
    // same data again.
    GameSaveData data = world.Gather();
    for (auto _ : state) benchmark::DoNotOptimize(SaveLoadManager::Instance()->SaveDataToFile(data));
}
BENCHMARK(BM_WriteSlotWorker)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_LoadSlot(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)));
    // Slot 0 is written first so that the loop has a file to read.
    SaveLoadManager::Instance()->SaveDataToFile(world.Gather());
    for (auto _ : state) benchmark::DoNotOptimize(SaveLoadManager::Instance()->LoadSaveDataFromFile(0));
}
BENCHMARK(BM_LoadSlot)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

CAMPER_DEFINE_FIELDS(Lantern::Record)
