// ---- interaction ----
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "character/Character/Character.h"
#include "engine/Core/Runtime.h"
#include "engine/Physics/BoxCollider.h"
#include "survival/Interaction/Interactable.h"
#include "survival/Interaction/InteractionHandler.h"

namespace {

class BenchLooker final : public Character {
public:
    engine::Transform& GetTransformOfBodyPoint(BodyPoint) const override { return GetTransform(); }
};

// One physics step's view ray and hover update among a field of interactable crates, the view moving to
// the next crate every step, so each step ends one hover and starts another.
void BM_InteractionStep(benchmark::State& state) {
    engine::Runtime runtime;
    const int count = static_cast<int>(state.range(0));
    constexpr int ROW = 40;
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* crate = engine::SceneObject::Create("Crate " + std::to_string(i));
        crate->SetLayer(9);
        crate->GetTransform().SetPosition({static_cast<float>(i % ROW) * 1.5f, 0, 2 + (i / ROW) * 1.5f});
        crate->AddComponent<engine::BoxCollider>();
        crate->AddComponent<Interactable>();
    }
    engine::SceneObject* player = engine::SceneObject::Create("Player");
    player->SetActive(false);
    player->AddComponent<BenchLooker>();
    engine::SceneObject* view = engine::SceneObject::Create("View", &player->GetTransform());
    auto* handler = view->AddComponent<InteractionHandler>();
    handler->SetView(&view->GetTransform());
    player->SetActive(true);
    handler->SetInteractionEnabled(true);
    runtime.RunFrames(2, 0.02f);

    int column = 0;
    for (auto _ : state) {
        column = (column + 1) % ROW;
        view->GetTransform().SetLocalPosition({static_cast<float>(column) * 1.5f, 0, 0});
        handler->UpdateView();
        benchmark::DoNotOptimize(handler->Hoverable());
    }
    if (!handler->Hoverable()) state.SkipWithError("nothing hovered");
}
BENCHMARK(BM_InteractionStep)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
// ---- end of interaction ----

#include <benchmark/benchmark.h>

// ---- inventory ----
#include <memory>
#include <string>
#include <vector>

#include "engine/Content/DataAsset.h"
#include "engine/Content/Resources.h"
#include "survival/Inventory/Inventory.h"
#include "survival/Inventory/InventoryUtility.h"
#include "survival/Inventory/Item.h"
#include "survival/Inventory/ItemTagRestriction.h"
#include "survival/Inventory/ItemWeightRestriction.h"

namespace {

// A backpack, a holster for wieldables and a pouch, each with a restriction, under a weight limit over
// the whole inventory, as the player carries them.
struct InventoryBenchContent {
    // Content and services belong to a runtime: each benchmark run has its own.
    engine::Runtime runtime;
    ItemDefinition* wood = nullptr;
    std::unique_ptr<Inventory> inventory = std::make_unique<Inventory>();

    InventoryBenchContent() {
        auto tag = engine::DataAsset::CreateInstance<ItemTagDefinition>();
        tag->SetId(1);
        tag->SetName("Wieldable");
        engine::Resources::AddManual("ItemTags/InventoryBenchWieldable", std::move(tag));
        auto made = engine::DataAsset::CreateInstance<ItemDefinition>();
        made->SetId(201);
        made->SetName("InventoryBenchWood");
        made->SetWeight(1);
        made->SetStackSize(10);
        wood = static_cast<ItemDefinition*>(engine::Resources::AddManual("Items/InventoryBenchWood", std::move(made)));

        Inventory::SaveData data;
        auto rules = [](std::unique_ptr<ItemRestriction> r) {
            std::vector<std::unique_ptr<ItemRestriction>> list;
            list.push_back(std::move(r));
            return list;
        };
        data.Containers.push_back(
            std::make_shared<ItemContainer>(nullptr, "Backpack", 10, rules(std::make_unique<ItemWeightRestriction>(500.0f))));
        data.Containers.push_back(std::make_shared<ItemContainer>(
            nullptr, "Holster", 4,
            rules(std::make_unique<ItemTagRestriction>(ItemTagRestriction::AllowType::OnlyWithTags,
                                                       std::vector<DataIdReference<ItemTagDefinition>>{1}))));
        data.Containers.push_back(
            std::make_shared<ItemContainer>(nullptr, "Pouch", 4, rules(std::make_unique<ItemWeightRestriction>(500.0f))));
        data.Restrictions.push_back(std::make_shared<ItemWeightRestriction>(1000.0f));
        inventory->LoadMembers(data);
        // The backpack keeps room for 3 of a stack of 8: the holster refuses the rest, the pouch takes it.
        inventory->Containers()[0]->AddItem(wood->Id(), 97);
    }
};

void BM_InventoryAdd(benchmark::State& state) {
    InventoryBenchContent content;
    IInventory& inventory = *content.inventory;
    const int containers = static_cast<int>(state.range(0));
    std::string reason;
    for (auto _ : state) {
        auto item = std::make_shared<Item>(content.wood, 8);
        const int added = InventoryUtility::TryAddItem(inventory, item, reason);
        benchmark::DoNotOptimize(added);
        // Back to where it started: 3 from the backpack's last stack, 5 from the pouch.
        inventory.Containers()[0]->RemoveItem(content.wood->Id(), 3);
        inventory.Containers()[containers - 1]->RemoveItem(content.wood->Id(), 5);
    }
}
BENCHMARK(BM_InventoryAdd)->Arg(3);

}  // namespace
// ---- inventory ----
