/*
 * Times item containers and the saved player state. The container benches build an
 * ItemsBenchContent first, which registers a category, a tag, a property and two item definitions,
 * and then work on a container of their own. The player state benches form a pair: one goes
 * through the static setters and the file they rewrite, the other fills a PlayerLocalData object
 * directly and only turns it into text.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Content/DataAsset.h"
#include "engine/Content/Resources.h"
#include "engine/Core/Runtime.h"
#include "survival/Inventory/CraftingData.h"
#include "survival/Inventory/Item.h"
#include "survival/Inventory/ItemActionRestriction.h"
#include "survival/Inventory/ItemAddRestriction.h"
#include "survival/Inventory/ItemCategoryRestriction.h"
#include "survival/Inventory/ItemContainer.h"
#include "survival/Inventory/ItemDataRestriction.h"
#include "survival/Inventory/ItemPropertyRestriction.h"
#include "survival/Inventory/ItemTagRestriction.h"
#include "survival/Inventory/ItemWeightRestriction.h"
#include "survival/ItemActions/ConsumeAction.h"

namespace {

// A few definitions made in code, in a runtime of their own for each bench.
struct ItemsBenchContent {
    // Must stay the first member: members are built in order and destroyed in reverse, so the
    // runtime exists before any definition is created and outlives the two assets owned below.
    engine::Runtime runtime;
    ItemCategoryDefinition* tools = nullptr;
    ItemDefinition* axe = nullptr;
    ItemDefinition* nail = nullptr;
    // This and the action below stay owned here; the item definitions only receive Refs made from
    // the raw pointers.
    std::unique_ptr<CraftingData> crafting = engine::DataAsset::CreateInstance<CraftingData>();
    std::unique_ptr<ConsumeAction> use = engine::DataAsset::CreateInstance<ConsumeAction>();

    ItemsBenchContent() {
        auto category = engine::DataAsset::CreateInstance<ItemCategoryDefinition>();
        category->SetId(1);
        category->SetName("Tools");
        tools = static_cast<ItemCategoryDefinition*>(
            engine::Resources::AddManual("ItemCategories/BenchTools", std::move(category)));
        auto tag = engine::DataAsset::CreateInstance<ItemTagDefinition>();
        tag->SetId(1);
        tag->SetName("Wieldable");
        engine::Resources::AddManual("ItemTags/BenchWieldable", std::move(tag));
        auto property = engine::DataAsset::CreateInstance<ItemPropertyDefinition>();
        property->SetId(1);
        property->SetName("Durability");
        property->SetType(ItemPropertyType::Float);
        engine::Resources::AddManual("ItemProperties/BenchDurability", std::move(property));
        // Both items come last because Make reads tools, which is null until the category is
        // registered, and gives each item the tag id 1 set up above.
        axe = Make(101, "BenchAxe", 1, 1);
        nail = Make(102, "BenchNail", 0.01f, 50);
    }

    // Gives every item a tag, a category, a property, data and an action, so that each kind of
    // restriction has something to look at. Ownership of the definition moves to Resources, and
    // the returned pointer is the one to keep using.
    ItemDefinition* Make(int32_t id, const char* name, float weight, int stackSize) {
        auto made = engine::DataAsset::CreateInstance<ItemDefinition>();
        made->SetId(id);
        made->SetName(name);
        made->SetWeight(weight);
        made->SetStackSize(stackSize);
        made->SetTag(1);
        made->SetParentGroup(tools);
        made->SetPropertyGenerators({{1, false, {100, 0}}});
        made->SetData({engine::Ref<ItemData>(crafting.get())});
        made->SetActions({engine::Ref<ItemAction>(use.get())});
        return static_cast<ItemDefinition*>(
            engine::Resources::AddManual(std::string("Items/") + name, std::move(made)));
    }
};

// Fills a container of N slots one single item at a time, then empties it one at a time.
void BM_ContainerAddRemove(benchmark::State& state) {
    ItemsBenchContent content;
    const int slots = static_cast<int>(state.range(0));
    ItemContainer container(nullptr, "Bench", slots, {});
    // The axe has a stack size of 1, so every single add needs a slot of its own and 1000 adds
    // fill 1000 slots. With the nail, which stacks to 50, the same adds would need only 20.
    const int32_t id = content.axe->Id();
    for (auto _ : state) {
        for (int i = 0; i < slots; ++i) benchmark::DoNotOptimize(container.AddItem(id, 1));
        // Emptying the container again lets every iteration start from the same state.
        for (int i = 0; i < slots; ++i) benchmark::DoNotOptimize(container.RemoveItem(id, 1));
    }
    // Each slot counts twice, once for the add and once for the remove: 1000 slots give 2000 items
    // per iteration.
    state.SetItemsProcessed(state.iterations() * slots * 2);
}
BENCHMARK(BM_ContainerAddRemove)->Arg(1000);

// One question to a container that holds every restriction kind, all of which admit the item.
void BM_GetAllowedCount(benchmark::State& state) {
    ItemsBenchContent content;
    std::vector<std::unique_ptr<ItemRestriction>> restrictions;
    restrictions.push_back(std::make_unique<ItemTagRestriction>(
        ItemTagRestriction::AllowType::OnlyWithTags, std::vector<DataIdReference<ItemTagDefinition>>{1}));
    restrictions.push_back(
        std::make_unique<ItemPropertyRestriction>(std::vector<DataIdReference<ItemPropertyDefinition>>{1}));
    restrictions.push_back(std::make_unique<ItemDataRestriction>(typeid(CraftingData)));
    restrictions.push_back(std::make_unique<ItemActionRestriction>(typeid(ConsumeAction)));
    restrictions.push_back(std::make_unique<ItemCategoryRestriction>(ItemCategoryRestriction::Categories{1}));
    // The limit is far from reached: the 20 nails asked about weigh 0.01 each, 0.2 together.
    restrictions.push_back(std::make_unique<ItemWeightRestriction>(1000));
    // The add restriction refuses everything, so it stands last and the bench measures the full walk.
    restrictions.push_back(std::make_unique<ItemAddRestriction>());
    const auto kinds = static_cast<size_t>(state.range(0));
    // Keeps the first restrictions in the order above, so an argument of 3 would leave tag,
    // property and data. The min matters because resizing past the end would append null pointers.
    restrictions.resize(std::min(kinds, restrictions.size()));
    ItemContainer container(nullptr, "Bench", 24, std::move(restrictions));
    container.AddItem(content.nail->Id(), 200);
    const Item item(content.nail, 20);
    for (auto _ : state) benchmark::DoNotOptimize(container.GetAllowedCount(&item, 20));
}
BENCHMARK(BM_GetAllowedCount)->Arg(7);

}  // namespace

// ---- player state ----
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Core/Runtime.h"
#include "foundation/PlayerData/PlayerLocalData.h"

namespace {

// One setter and the whole-file rewrite it causes, on a played state of a realistic size.
void BM_PlayerStateRewrite(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "camper-bench-player-state";
    std::filesystem::create_directories(folder);
    // Set before the runtime and any player state call, so that the bench's files go to the
    // temporary folder. The last argument replaces a value that is already set.
    setenv("PERSISTENT_DATA_DIR", folder.c_str(), 1);
    engine::Runtime runtime;
    // Drops state left in memory by an earlier run in this process, so the entries below are added
    // to a fresh start.
    PlayerLocalData::Unload();
    for (int i = 0; i < 8; ++i) {
        PlayerLocalData::SavePlayerPosition("Scene" + std::to_string(i), {1, 2, 3}, {1, 0, 0, 0});
        PlayerLocalData::AddPlayerVehicle(i);
    }
    PlayerLocalData::SaveInventoryJson(R"([{"itemId":1,"stackCount":3},{"itemId":2,"stackCount":12}])");
    int32_t value = 0;
    // The value grows with every call, so no call repeats the one before it and a setter that
    // skipped unchanged values would still have work to do.
    for (auto _ : state) PlayerLocalData::SetCurrentSessionTime(++value);
    // Unloading comes before the folder is deleted and the variable removed, so the bench's state
    // does not stay in memory for whatever runs next.
    PlayerLocalData::Unload();
    std::error_code ec;
    // With the error code passed in, a failed delete is ignored instead of throwing.
    std::filesystem::remove_all(folder, ec);
    unsetenv("PERSISTENT_DATA_DIR");
}
BENCHMARK(BM_PlayerStateRewrite)->Unit(benchmark::kMicrosecond);

// The same state turned into its file text alone: what the rewrite costs before the disk.
void BM_PlayerStateToJson(benchmark::State& state) {
    // A local object with its fields filled directly: no setter runs, so no folder or runtime is
    // set up here.
    PlayerLocalData data;
    for (int i = 0; i < 8; ++i) {
        data.playerPositions.push_back({"Scene" + std::to_string(i), 1, 2, 3, 0, 0, 0});
        data.playerVehicles.push_back(std::make_shared<PlayerLocalData::PlayerVehicle>());
    }
    // The same text and the same eight positions and vehicles as in the rewrite bench keep the two
    // timings comparable, though the vehicles here are default-constructed.
    data.savedInventoryJson = R"([{"itemId":1,"stackCount":3},{"itemId":2,"stackCount":12}])";
    for (auto _ : state) benchmark::DoNotOptimize(data.ToJson());
}
BENCHMARK(BM_PlayerStateToJson)->Unit(benchmark::kMicrosecond);

}  // namespace
// ---- end of player state ----
