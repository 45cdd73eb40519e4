/*
 * Times how long a repair station takes to bring its material list up to date after the durability
 * of the item in its slot changes. Definitions are registered first, then a tool is built from
 * them and put in the station. The loop writes the tool's durability and reads the list back.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Content/DataAsset.h"
#include "engine/Content/Resources.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/SceneObject.h"
#include "survival/Inventory/CraftingData.h"
#include "survival/Inventory/Item.h"
#include "survival/Inventory/ItemDefinition.h"
#include "survival/Inventory/ItemPropertyDefinition.h"
#include "survival/Inventory/ItemUtility.h"
#include "survival/Workstations/RepairStation.h"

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
    engine::Resources::AddManual("ItemProperties/BenchDurability", std::move(durability));

    std::vector<CraftRequirement> blueprint;
    // Line i asks for 3 + i of item 200 + i, so eight lines run from 3 of item 200 to 10 of item
    // 207.
    for (int i = 0; i < lines; ++i) blueprint.emplace_back(200 + i, 3 + i);
    auto data = engine::DataAsset::CreateInstance<CraftingData>();
    data->SetBlueprint(blueprint);

    auto kind = engine::DataAsset::CreateInstance<ItemDefinition>();
    kind->SetId(TOOL);
    kind->SetName("BenchTool");
    kind->SetStackSize(1);
    kind->SetPropertyGenerators({{DURABILITY, false, {100, 100}}});
    kind->SetData({engine::Ref<ItemData>(data.get())});
    // Taken before the move below, which leaves `kind` empty.
    ItemDefinition* tool = kind.get();
    engine::Resources::AddManual("Items/BenchTool", std::move(kind));

    auto* station = engine::SceneObject::Create("Bench")->AddComponent<RepairStation>();
    station->SetDurabilityProperty(DURABILITY);
    auto item = std::make_shared<Item>(tool, 1);
    station->GetContainers()[0]->AddItem(item);
    ItemProperty* wear = ItemUtility::GetPropertyWithId(*item, DURABILITY);

    float value = 40.0f;
    for (auto _ : state) {
        // Flips between 40 and 41 so that each write is a real change. Both values are exact as
        // floats, so comparing with == is reliable.
        value = value == 40.0f ? 41.0f : 40.0f;
        wear->SetFloat(value);
        benchmark::DoNotOptimize(station->RepairRequirements().data());
    }
    // An empty or short list would give a flattering time, so a wrong length is reported as an
    // error.
    if (station->RepairRequirements().size() != static_cast<size_t>(lines)) state.SkipWithError("no requirements");
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_RepairRequirements)->Arg(8);

}  // namespace
