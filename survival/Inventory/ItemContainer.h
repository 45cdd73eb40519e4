#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Content/FieldMacros.h"
#include "survival/Inventory/DummyItem.h"
#include "survival/Inventory/IItemContainer.h"
#include "survival/Inventory/ItemRestriction.h"

// A row of slots with add restrictions, standing alone (a workstation's) or in an inventory, whose
// restrictions then apply first. Saved as its name, its slots' items and its restrictions; a loaded
// container is bound by whoever owns it (Initialize).
class ItemContainer final : public IItemContainer {
public:
    static constexpr std::string_view ITEM_IS_NULL_REJECTION = "Item Is NULL";
    static constexpr std::string_view DEFAULT_NAME = "Container";
    static constexpr int MAX_CAPACITY = 1024;

    // An empty name becomes "Container"; the size is clamped to 0..1024.
    ItemContainer(IInventory* inventory, std::string name, int size,
                  std::vector<std::unique_ptr<ItemRestriction>> restrictions);
    ItemContainer(const ItemContainer&) = delete;
    ItemContainer& operator=(const ItemContainer&) = delete;
    ~ItemContainer() override;

    ItemSlot& operator[](int index) const override;
    const std::vector<std::unique_ptr<ItemSlot>>& Slots() const override { return _slots; }
    // Null once the inventory is destroyed: a saved list or a screen may keep the container longer.
    IInventory* Inventory() const override { return _inventory.Get(); }
    const std::string& Name() const override { return _name; }
    int Capacity() const override { return static_cast<int>(_slots.size()); }
    const std::vector<std::unique_ptr<ItemRestriction>>& Restrictions() const override { return _restrictions; }

    // Once only: binds the slots and restrictions to this container.
    void Initialize(IInventory* inventory) override;
    // Growing appends empty slots. Shrinking moves the items of the dropped slots into free room of
    // the kept ones; what finds none is returned (and logged), never lost.
    std::vector<std::shared_ptr<IItem>> SetCapacity(int capacity) override;
    std::vector<std::shared_ptr<IItem>> IncreaseCapacity(int amount) override;

    // A stackable item gives its count to stacks and new items and keeps what was not taken; a
    // single item goes itself into the first empty slot.
    int AddItem(const std::shared_ptr<IItem>& item) override;
    int AddItem(int32_t id, int amount) override;
    int AddItemWithDefinition(ItemDefinition* definition, int amount);
    bool RemoveItem(const IItem* item) override;
    int RemoveItem(int32_t id, int amount) override;
    int GetItemCount(int32_t id) const override;
    bool ContainsItem(const IItem* item) const override;
    bool ContainsItemWithId(int32_t id) const override;

    int GetAllowedCount(const IItem* item, int count) const override;
    int GetAllowedCount(const IItem* item, int count, std::string& rejectReason) const override;
    // Asked as for one item of the definition per unit of count.
    int GetAllowedCount(ItemDefinition* definition, int count) const;

    void IncreaseContainerWeightLimit(float amount) override;
    void SetContainerWeightLimit(float value) override;

    // The saved form: {"_name", "_slots": [item or null ...], "_restrictions": [...]}.
    nlohmann::json Save() const;
    // An unbound container; items whose definition is gone come back as empty slots.
    static std::unique_ptr<ItemContainer> Restore(const nlohmann::json& json, engine::ReadContext& context);

private:
    // Where the ids of a definition sit: how many slots hold it and a slot index no holder is below.
    struct IdSlots {
        int count = 0;
        int first = 0;
    };

    ItemContainer(std::string name, std::vector<std::unique_ptr<ItemRestriction>> restrictions);
    ItemSlot& AppendSlot();
    void OnSlotChanged(size_t index, const ItemSlot::CallbackArgs& args);
    void TrackSlot(size_t index);
    // The first empty slot at or after `from` and before `end`; `end` when there is none.
    int FindEmpty(int from, int end);
    // Places an item from a dropped slot into room before `end`; false when some of it is left.
    bool Rehome(const std::shared_ptr<IItem>& item, int end);
    int AllowedBy(const std::vector<std::unique_ptr<ItemRestriction>>& restrictions, const IItem& item, int count,
                  const ItemRestriction*& refusing) const;
    class ItemWeightRestriction* WeightRestriction() const;

    std::string _name;
    std::vector<std::unique_ptr<ItemSlot>> _slots;
    std::vector<std::unique_ptr<ItemRestriction>> _restrictions;
    engine::Ref<IInventory> _inventory;
    bool _isInitialized = false;

    // The id of each slot's item (0 for an empty slot), kept from the slots' own events so lookups
    // by id and the search for room walk plain numbers.
    std::vector<int32_t> _slotIds;
    std::unordered_map<int32_t, IdSlots> _idSlots;
    // No empty slot lies below it.
    int _firstEmpty = 0;
};

// Saved records hold containers as shared pointers (field readers copy what they read into).
template <>
struct engine::Serializer<std::shared_ptr<ItemContainer>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<ItemContainer>& container, ReadContext& context);
    static nlohmann::json Write(const std::shared_ptr<ItemContainer>& container, WriteContext&);
    static void Copy(std::shared_ptr<ItemContainer>& to, const std::shared_ptr<ItemContainer>& from, CopyContext&);
};
