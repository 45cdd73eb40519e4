/*
 * Times three pieces of survival logic: one step of hunger, thirst and energy, the check that an
 * inventory covers a blueprint, and the refresh of a repair list as a tool wears. Each benchmark
 * builds its own runtime and content before the timed loop. The loops then repeat the same work on
 * a steady state: the stats are reset every pass, the inventory is just read, and the durability
 * flips between two values.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "character/Character/Character.h"
#include "character/Damage/HealthManager.h"
#include "engine/Content/DataAsset.h"
#include "engine/Content/Resources.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/SceneObject.h"
#include "survival/Crafting/CraftingManager.h"
#include "survival/Inventory/CraftingData.h"
#include "survival/Inventory/Inventory.h"
#include "survival/Inventory/Item.h"
#include "survival/Inventory/ItemContainer.h"
#include "survival/Inventory/ItemDefinition.h"
#include "survival/Inventory/ItemPropertyDefinition.h"
#include "survival/Inventory/ItemUtility.h"
#include "survival/Sleep/CharacterSleepController.h"
#include "survival/Vitals/EnergyManager.h"
#include "survival/Vitals/HungerManager.h"
#include "survival/Vitals/ThirstManager.h"
#include "survival/Workstations/RepairStation.h"

using namespace engine;

namespace {

constexpr float STEP = 0.02f;

// Answers every body point with the object's own transform, so the character needs no skeleton.
class BenchCharacter : public Character {
public:
    Transform& GetTransformOfBodyPoint(BodyPoint) const override { return GetTransform(); }
};

// One started character with health, a sleep controller and the three stats, all at half.
class VitalsCharacter {
public:
    VitalsCharacter() {
        // The folder and the variable come before the runtime, so whatever runs inside it already
        // sees the private location.
        std::filesystem::create_directories(_dataDir);
        setenv("PERSISTENT_DATA_DIR", _dataDir.c_str(), 1);
        _runtime = std::make_unique<Runtime>();
        SceneObject* root = SceneObject::Create("player");
        // Kept inactive until every component is added, so activation finds the full set together
        // and not a half-built character.
        root->SetActive(false);
        root->AddComponent<BenchCharacter>();
        root->AddComponent<HealthManager>();
        root->AddComponent<CharacterSleepController>();
        hunger = root->AddComponent<HungerManager>();
        thirst = root->AddComponent<ThirstManager>();
        energy = root->AddComponent<EnergyManager>();
        root->SetActive(true);
        _runtime->RunFrames(1, STEP);
    }
    ~VitalsCharacter() {
        // The runtime is ended while its folder still exists. Left to member order, it would be
        // destroyed after this body, once the folder was gone.
        _runtime.reset();
        std::filesystem::remove_all(_dataDir);
    }

    HungerManager* hunger = nullptr;
    ThirstManager* thirst = nullptr;
    EnergyManager* energy = nullptr;

private:
    // The process id keeps two runs at the same time from sharing, and deleting, one folder.
    std::string _dataDir = "/tmp/camper_survival_bench_" + std::to_string(getpid());
    // Held by pointer so that its creation can wait for the constructor's body.
    std::unique_ptr<Runtime> _runtime;
};

void BM_VitalsStep(benchmark::State& state) {
    VitalsCharacter player;
    for (auto _ : state) {
        // Held at half, so every step takes the same path: neither hurting nor healing.
        player.hunger->SetHunger(50);
        player.thirst->SetThirst(50);
        player.energy->SetEnergy(50);
        // The stats are ticked directly, not through the runtime, so no other component's update
        // enters the time.
        player.hunger->Tick(STEP);
        player.thirst->Tick(STEP);
        player.energy->Tick(STEP);
        benchmark::DoNotOptimize(player.energy->Energy());
    }
}
BENCHMARK(BM_VitalsStep);

}  // namespace

namespace {

// The blueprint check of a craft: N lines against an inventory of three containers of 32 slots, every
// line's kind spread over all three and the last slots of each holding the materials, so every slot
// is read.
void BM_CraftCheck(benchmark::State& state) {
    engine::Runtime runtime;
    const int lines = static_cast<int>(state.range(0));
    constexpr int SLOTS = 32;
    std::vector<CraftRequirement> blueprint;
    for (int i = 0; i < lines; ++i) {
        auto kind = engine::DataAsset::CreateInstance<ItemDefinition>();
        kind->SetId(200 + i);
        kind->SetName("BenchMaterial" + std::to_string(i));
        // Equals the amount each filler call adds below, so one call fills one slot and later
        // single items cannot join a full stack.
        kind->SetStackSize(10);
        // Registered before the containers are filled, since they are asked to add items by id
        // alone.
        engine::Resources::AddManual("Items/BenchMaterial" + std::to_string(i), std::move(kind));
        blueprint.emplace_back(200 + i, 3);
    }
    auto data = engine::DataAsset::CreateInstance<CraftingData>();
    data->SetBlueprint(blueprint);

    auto* inventory = engine::SceneObject::Create("Player")->AddComponent<Inventory>();
    for (int c = 0; c < 3; ++c) {
        // With 8 lines, 32 - 8 = 24 slots take filler, and s % 8 gives each kind three full stacks
        // in every container.
        auto container = std::make_shared<ItemContainer>(inventory, "Bench" + std::to_string(c), SLOTS,
                                                         std::vector<std::unique_ptr<ItemRestriction>>{});
        // Filler kinds first, so the materials sit at the end of each container.
        for (int s = 0; s < SLOTS - lines; ++s) container->AddItem(200 + s % lines, 10);
        inventory->AddContainer(std::move(container));
    }
    // One more of each kind takes the remaining 8 slots. Each kind then totals 3 * (30 + 1) = 93
    // against the 3 a line asks for, so there is enough for every line.
    for (int i = 0; i < lines; ++i)
        for (IItemContainer* container : inventory->Containers()) container->AddItem(200 + i, 1);

    for (auto _ : state) benchmark::DoNotOptimize(CraftingManager::HasMaterials(*inventory, *data));
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_CraftCheck)->Arg(8);

}  // namespace

namespace {

// The cost of a repair worked out again as the tool in the slot wears: one durability change of the
// item, through the slot's events, to a fresh list of N lines.
void BM_RepairRequirements(benchmark::State& state) {
    engine::Runtime runtime;
    const int lines = static_cast<int>(state.range(0));
    constexpr int32_t DURABILITY = 300, TOOL = 301;

    auto durability = engine::DataAsset::CreateInstance<ItemPropertyDefinition>();
    durability->SetId(DURABILITY);
    durability->SetName("BenchDurability");
    durability->SetType(ItemPropertyType::Float);
    // The tool's definition refers to this property by id, so it is registered before any item is
    // made from that definition.
    engine::Resources::AddManual("ItemProperties/BenchDurability", std::move(durability));

    std::vector<CraftRequirement> blueprint;
    for (int i = 0; i < lines; ++i) blueprint.emplace_back(200 + i, 3 + i);
    auto data = engine::DataAsset::CreateInstance<CraftingData>();
    data->SetBlueprint(blueprint);

    auto kind = engine::DataAsset::CreateInstance<ItemDefinition>();
    kind->SetId(TOOL);
    kind->SetName("BenchTool");
    kind->SetStackSize(1);
    kind->SetPropertyGenerators({{DURABILITY, false, {100, 100}}});
    // The reference is made from a bare pointer; `data` keeps ownership and lives until the
    // function ends, beyond the last use of the list.
    kind->SetData({engine::Ref<ItemData>(data.get())});
    ItemDefinition* tool = kind.get();
    engine::Resources::AddManual("Items/BenchTool", std::move(kind));

    auto* station = engine::SceneObject::Create("Bench")->AddComponent<RepairStation>();
    station->SetDurabilityProperty(DURABILITY);
    auto item = std::make_shared<Item>(tool, 1);
    station->GetContainers()[0]->AddItem(item);
    // Looked up once outside the loop, so the search for the property is not part of the time.
    ItemProperty* wear = ItemUtility::GetPropertyWithId(*item, DURABILITY);

    float value = 40.0f;
    for (auto _ : state) {
        // The first pass turns 40 into 41, the next turns it back, so no write repeats the value
        // before it.
        value = value == 40.0f ? 41.0f : 40.0f;
        wear->SetFloat(value);
        benchmark::DoNotOptimize(station->RepairRequirements().data());
    }
    // Checked after the loop, so the test costs no measured time; a list of the wrong length marks
    // the run as failed.
    if (station->RepairRequirements().size() != static_cast<size_t>(lines)) state.SkipWithError("no requirements");
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_RepairRequirements)->Arg(8);

}  // namespace
