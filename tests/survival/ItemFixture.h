#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Content/DataAsset.h"
#include "engine/Content/Resources.h"
#include "survival/Inventory/IInventory.h"
#include "survival/Inventory/IItemContainer.h"
#include "survival/Inventory/ItemCategoryDefinition.h"
#include "survival/Inventory/ItemDefinition.h"
#include "survival/Inventory/ItemPropertyDefinition.h"
#include "survival/Inventory/ItemRestriction.h"
#include "survival/Inventory/ItemTagDefinition.h"
#include "tests/support/ContentFolder.h"

// Definitions made in code inside an empty content folder. Everything is added before the first
// lookup of its kind, since a kind's registry loads once.
class ItemFixture : public ContentFolderTest {
protected:
    template <class T>
    T* Add(const std::string& path, int32_t id, const std::string& name) {
        auto asset = engine::DataAsset::CreateInstance<T>();
        asset->SetId(id);
        asset->SetName(name);
        T* raw = asset.get();
        engine::Resources::AddManual(path, std::move(asset));
        return raw;
    }

    ItemDefinition* Kind(int32_t id, const std::string& name, float weight, int stackSize, int32_t tag = 0,
                         ItemCategoryDefinition* category = nullptr) {
        ItemDefinition* item = Add<ItemDefinition>("Items/" + name, id, name);
        item->SetWeight(weight);
        item->SetStackSize(stackSize);
        item->SetTag(tag);
        if (category) {
            item->SetParentGroup(category);
            auto members = category->Members();
            members.emplace_back(item);
            category->SetMembers(std::move(members));
        }
        return item;
    }
};

// The inventory side as containers see it: restrictions over every container, and its events. An
// engine object, as containers hold their inventory by handle.
class TestInventory final : public engine::Object, public IInventory {
public:
    const std::vector<IItemContainer*>& Containers() const override { return containers; }
    const std::vector<std::unique_ptr<ItemRestriction>>& Restrictions() const override { return restrictions; }

    // Only what containers and restrictions ask of an inventory is served here.
    void AddContainer(std::shared_ptr<IItemContainer>) override {}
    void RemoveContainer(IItemContainer*) override {}
    void DropItem(ItemSlot&, float) override {}
    void DropItem(std::shared_ptr<IItem>, float) override {}
    int AddItem(const std::shared_ptr<IItem>&) override { return 0; }
    int AddItems(int32_t, int) override { return 0; }
    bool RemoveItem(const IItem*) override { return false; }
    int RemoveItems(int32_t, int) override { return 0; }
    int GetItemsCount(int32_t) const override { return 0; }
    bool ContainsItem(const IItem*) const override { return false; }
    bool ContainsItem(int32_t) const override { return false; }
    void IncreaseMaxWeight(float) override {}

    // Forwards a container's events as the inventory does.
    void Watch(IItemContainer& container) {
        containers.push_back(&container);
        container.ContainerChanged.Add([this] { InventoryChanged.Raise(); });
        container.SlotChanged.Add([this](const ItemSlot::CallbackArgs& args) { ItemChanged.Raise(args); });
    }

    std::vector<IItemContainer*> containers;
    std::vector<std::unique_ptr<ItemRestriction>> restrictions;
};
