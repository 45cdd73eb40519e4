#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Content/DataAsset.h"
#include "engine/Content/Resources.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/SceneObject.h"
#include "survival/Crafting/CraftingManager.h"
#include "survival/Inventory/CraftingData.h"
#include "survival/Inventory/Inventory.h"
#include "survival/Inventory/ItemContainer.h"
#include "survival/Inventory/ItemDefinition.h"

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
        kind->SetStackSize(10);
        engine::Resources::AddManual("Items/BenchMaterial" + std::to_string(i), std::move(kind));
        blueprint.emplace_back(200 + i, 3);
    }
    auto data = engine::DataAsset::CreateInstance<CraftingData>();
    data->SetBlueprint(blueprint);

    auto* inventory = engine::SceneObject::Create("Player")->AddComponent<Inventory>();
    for (int c = 0; c < 3; ++c) {
        auto container = std::make_shared<ItemContainer>(inventory, "Bench" + std::to_string(c), SLOTS,
                                                         std::vector<std::unique_ptr<ItemRestriction>>{});
        // Filler kinds first, so the materials sit at the end of each container.
        for (int s = 0; s < SLOTS - lines; ++s) container->AddItem(200 + s % lines, 10);
        inventory->AddContainer(std::move(container));
    }
    for (int i = 0; i < lines; ++i)
        for (IItemContainer* container : inventory->Containers()) container->AddItem(200 + i, 1);

    for (auto _ : state) benchmark::DoNotOptimize(CraftingManager::HasMaterials(*inventory, *data));
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_CraftCheck)->Arg(8);

}  // namespace
