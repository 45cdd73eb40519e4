/*
 * Sets up what the inventory tests stand on. The constructor writes JSON definitions of tags,
 * items and pickups into the content folder, and a test then describes containers with Entry and
 * Give, turns them into an asset with Startup and hands that to Player. Player builds the
 * inventory from the asset and runs one frame, so the containers are filled when it returns.
 * Contents and Dropped reduce the outcome to short values that a test can compare in one line.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include "character/Character/Character.h"

#include "engine/Content/DataAsset.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/SceneObject.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "survival/Inventory/Inventory.h"
#include "survival/Inventory/InventoryStartupSO.h"
#include "survival/Inventory/Item.h"
#include "survival/Inventory/ItemDefinition.h"
#include "survival/Inventory/ItemPickup.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/PointCharacter.h"

using InventoryTestCharacter = testing_support::PointCharacter;

// Item kinds in a private content folder, a fresh player state, and a player made with an inventory.
//   1 Beans 0.5 kg, stacks of 5, with a pickup and a stack pickup    2 Water 1 kg, stacks of 4
//   3 Wood 1 kg, stacks of 10    5 Axe 2 kg, Wieldable (tag 1)    6 Rifle 4 kg, Wieldable
class CharacterInventoryTest : public ContentFolderTest {
protected:
    static constexpr int32_t BEANS = 1, WATER = 2, WOOD = 3, AXE = 5, RIFLE = 6, WIELDABLE = 1;

    CharacterInventoryTest() {
        // The player state is reached through static calls and outlives a test, so it is unloaded
        // here and again in the destructor. Otherwise a value such as the backpack capacity set by
        // one test would reach the next.
        PlayerLocalData::Unload();
        Write("ItemTags/Wieldable.json",
              R"({"$type": "ItemTagDefinition", "_id": 1, "_tagName": "Wieldable"})");
        Write("ItemTags/Food.json", R"({"$type": "ItemTagDefinition", "_id": 2, "_tagName": "Food"})");
        // The last number is a tag id: 2 is the Food tag, not the item id of water.
        Kind("Beans", BEANS, 0.5f, 5, 2,
             R"(, "_pickup": "Pickups/BeansTin", "_stackPickup": "Pickups/BeansCrate")");
        Kind("Water", WATER, 1, 4, 2);
        Kind("Wood", WOOD, 1, 10);
        Kind("Axe", AXE, 2, 1, WIELDABLE);
        Kind("Rifle", RIFLE, 4, 1, WIELDABLE);
        for (const char* name : {"BeansTin", "BeansCrate", "Generic"})
            Write(std::string("Pickups/") + name + ".json",
                  std::string(R"({"$type": "Template", "root": {"name": ")") + name + R"("}})");
    }
    ~CharacterInventoryTest() override { PlayerLocalData::Unload(); }

    // `extra` is pasted as raw JSON right after the tag, so it must begin with a comma and hold
    // complete members. The doubled braces are how fmt writes a single one.
    void Kind(const std::string& name, int32_t id, float weight, int stack, int32_t tag = 0,
              const std::string& extra = "") {
        Write("Items/" + name + ".json",
              fmt::format(R"({{"$type": "ItemDefinition", "_id": {}, "_itemName": "{}", "_weight": {}, )"
                          R"("_stackSize": {}, "_tag": {}{}}})",
                          id, name, weight, stack, tag, extra));
    }

    static InventoryStartupSO::Data Entry(const std::string& name, int size, std::vector<int32_t> tags = {}) {
        InventoryStartupSO::Data data;
        data.Container.Name = name;
        data.Container.MaxSize = size;
        for (int32_t tag : tags) data.Container.RequiredTags.emplace_back(tag);
        return data;
    }
    static InventoryStartupSO::Data Entry(const std::string& name, int size, std::vector<int32_t> tags,
                                          std::vector<ItemGenerator> items) {
        InventoryStartupSO::Data data = Entry(name, size, std::move(tags));
        data.Items = std::move(items);
        return data;
    }
    // The count is passed as both ends of the range, so Give(BEANS, 2) yields exactly 2.
    static ItemGenerator Give(int32_t id, int count) {
        return ItemGenerator(ItemGenerationMethod::Specific, DataIdReference<ItemDefinition>(id), {}, count,
                             count);
    }

    // Backpack of 10 (2 beans, 1 water), holster of 2 for wieldables (an axe).
    InventoryStartupSO* StandardStartup() {
        return Startup({Entry("Backpack", 10, {}, {Give(BEANS, 2), Give(WATER, 1)}),
                        Entry("Holster", 2, {WIELDABLE}, {Give(AXE, 1)})});
    }
    // The fixture owns the asset, and the returned pointer stays valid until the test ends: when
    // the vector grows it moves the unique_ptrs, not the assets.
    InventoryStartupSO* Startup(std::vector<InventoryStartupSO::Data> entries) {
        auto asset = engine::DataAsset::CreateInstance<InventoryStartupSO>();
        asset->SetEntries(std::move(entries));
        startups.push_back(std::move(asset));
        return startups.back().get();
    }

    // A started player with an inventory; the inventory's other settings can be set in `prepare`.
    Inventory* Player(InventoryStartupSO* startup, const std::function<void(Inventory&)>& prepare = {}) {
        engine::SceneObject* root = engine::SceneObject::Create("Player");
        // The root stays inactive while parts are added and configured, so that the startup data
        // and the changes from `prepare` are in place before the inventory starts.
        root->SetActive(false);
        character = root->AddComponent<InventoryTestCharacter>();
        auto* inventory = root->AddComponent<Inventory>();
        inventory->SetStartupData(startup);
        if (prepare) prepare(*inventory);
        root->SetActive(true);
        Step();
        return inventory;
    }

    static std::shared_ptr<Item> Make(int32_t id, int count) {
        return std::make_shared<Item>(DataDefinition<ItemDefinition>::GetWithId(id), count);
    }
    // The stacks of a container, "id:count" per slot, "-" for an empty one.
    static std::string Contents(const IItemContainer& container) {
        // Slots are listed in order, so position counts too: 2 beans in the first of three slots
        // read "1:2 - -".
        std::string text;
        for (const auto& slot : container) {
            if (!text.empty()) text += " ";
            text +=
                slot->HasItem() ? fmt::format("{}:{}", slot->Item()->Id(), slot->Item()->StackCount()) : "-";
        }
        return text;
    }

    // The counts of the dropped pickups, in no particular order but sorted.
    std::vector<int> Dropped() const {
        // Only counts are kept, not item ids. Pickups with no item attached are skipped.
        std::vector<int> counts;
        for (ItemPickup* pickup : runtime->FindObjectsOfType<ItemPickup>())
            if (pickup->AttachedItem()) counts.push_back(pickup->AttachedItem()->StackCount());
        std::sort(counts.begin(), counts.end());
        return counts;
    }

    // Null until Player is called, and replaced by each further call.
    InventoryTestCharacter* character = nullptr;
    std::vector<std::unique_ptr<InventoryStartupSO>> startups;
};
