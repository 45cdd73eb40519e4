#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchRuntime.h"
#include "character/Character/Character.h"
#include "engine/Content/DataAsset.h"
#include "engine/Content/Resources.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "survival/Inventory/IItemContainer.h"
#include "survival/Inventory/Inventory.h"
#include "survival/Inventory/InventoryStartupSO.h"
#include "survival/Inventory/InventoryUtility.h"
#include "survival/Inventory/Item.h"
#include "survival/Inventory/ItemDefinition.h"
#include "survival/Inventory/ItemTagDefinition.h"
#include "survival/Wieldables/ActionBlockHandler.h"
#include "survival/Wieldables/Wieldable.h"
#include "survival/Wieldables/WieldableController.h"
#include "survival/Wieldables/WieldableInventory.h"
#include "survival/Wieldables/WieldableItem.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

class BenchCharacter final : public Character {
public:
    engine::Transform& GetTransformOfBodyPoint(BodyPoint) const override { return GetTransform(); }
};

// A player with a holster of `slots`, each slot holding an item kind of its own whose wieldable is
// placed under the hands, so every selection finds its instance in the hotbar's cache.
struct HandsBench {
    BenchRuntime bench;
    std::unique_ptr<InventoryStartupSO> startup = engine::DataAsset::CreateInstance<InventoryStartupSO>();
    WieldableController* controller = nullptr;
    WieldableInventory* hotbar = nullptr;
    std::vector<Wieldable*> wieldables;

    HandsBench(int slots, float equipSeconds, float holsterSeconds) {
        auto tag = engine::DataAsset::CreateInstance<ItemTagDefinition>();
        tag->SetId(1);
        tag->SetName("Wieldable");
        engine::Resources::AddManual("ItemTags/BenchWieldable", std::move(tag));
        InventoryStartupSO::Data holster;
        holster.Container.Name = "Holster";
        holster.Container.MaxSize = slots;
        holster.Container.RequiredTags.emplace_back(1);
        startup->SetEntries({holster});

        engine::SceneObject* root = engine::SceneObject::Create("Player");
        root->SetActive(false);
        root->AddComponent<BenchCharacter>();
        auto* inventory = root->AddComponent<Inventory>();
        inventory->SetStartupData(startup.get());
        engine::SceneObject* hands = engine::SceneObject::Create("Hands", &root->GetTransform());
        controller = hands->AddComponent<WieldableController>();
        for (int i = 0; i < slots; ++i) {
            auto kind = engine::DataAsset::CreateInstance<ItemDefinition>();
            kind->SetId(100 + i);
            kind->SetName("Tool" + std::to_string(i));
            kind->SetWeight(0.5f + static_cast<float>(i));
            kind->SetStackSize(1);
            kind->SetTag(1);
            engine::Resources::AddManual("Items/BenchTool" + std::to_string(i), std::move(kind));
            engine::SceneObject* object =
                engine::SceneObject::Create("Tool" + std::to_string(i), &hands->GetTransform());
            auto* wieldable = object->AddComponent<Wieldable>();
            wieldable->SetDurations(equipSeconds, holsterSeconds);
            object->AddComponent<WieldableItem>()->SetReferencedItem(100 + i);
            wieldables.push_back(wieldable);
        }
        hotbar = root->AddComponent<WieldableInventory>();
        {
            const engine::LogCapture quiet;  // the wieldables' wake reports what they lack
            root->SetActive(true);
            bench.runtime->Tick(FRAME);
        }
        IItemContainer& container = *InventoryUtility::GetContainerWithName(*inventory, "Holster");
        for (int i = 0; i < slots; ++i)
            container[i].SetItem(
                std::make_shared<Item>(DataDefinition<ItemDefinition>::GetWithId(100 + i), 1));
        bench.runtime->RunFrames(3, FRAME);
    }
};

// One selection: the hotbar puts the held wieldable away and asks for the next slot's, and the switch
// routine's first step runs inside the call. Instant equips and holsters let the whole switch run
// there, so every selection starts from idle hands.
void BM_HotbarSelect(benchmark::State& state) {
    const int slots = static_cast<int>(state.range(0));
    HandsBench hands(slots, 0.0f, 0.0f);
    int index = 0, since = 0;
    for (auto _ : state) {
        index = (index + 1) % slots;
        hands.hotbar->SelectAtIndex(index);
        // The equip callbacks wait for the next frame; let them run now and then.
        if (++since == 256) {
            state.PauseTiming();
            hands.bench.runtime->Tick(FRAME);
            since = 0;
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(hands.controller->ActiveWieldable());
}
BENCHMARK(BM_HotbarSelect)->Arg(8);

// One frame of a switch that is waiting on an equip, the runtime's frame around it included (an
// otherwise empty scene).
void BM_SwitchRoutineStep(benchmark::State& state) {
    HandsBench hands(2, 1e9f, 1e9f);
    hands.hotbar->SelectAtIndex(1);
    if (hands.controller->State() != WieldableControllerState::Equipping &&
        hands.controller->State() != WieldableControllerState::Holstering)
        state.SkipWithError("the switch is not running");
    for (auto _ : state) hands.bench.runtime->Tick(FRAME);
}
BENCHMARK(BM_SwitchRoutineStep);

// The same frame with no switch running, to tell the routine's share from the frame's.
void BM_IdleFrame(benchmark::State& state) {
    HandsBench hands(2, 0.0f, 0.0f);
    for (auto _ : state) hands.bench.runtime->Tick(FRAME);
}
BENCHMARK(BM_IdleFrame);

void BM_ActionBlockerIsBlocked(benchmark::State& state) {
    BenchRuntime bench;
    ActionBlockHandler blocker;
    int owner = 0;
    blocker.AddBlocker(&owner);
    blocker.RemoveBlocker(&owner);
    blocker.AddDurationBlocker(0.25f);
    bench.runtime->RunFrames(30, FRAME);
    for (auto _ : state) benchmark::DoNotOptimize(blocker.IsBlocked());
}
BENCHMARK(BM_ActionBlockerIsBlocked);

}  // namespace
