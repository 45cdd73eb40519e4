#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Event.h"
#include "survival/Inventory/IItem.h"
#include "survival/Inventory/ItemSlot.h"

class IInventory;
class ItemRestriction;

// A fixed-length row of item slots with add restrictions. Additions and removals return the count
// actually moved; whatever was not moved stays with the caller.
class IItemContainer {
public:
    virtual ~IItemContainer() = default;

    // Throws std::out_of_range outside 0 to capacity - 1.
    virtual ItemSlot& operator[](int index) const = 0;
    virtual const std::vector<std::unique_ptr<ItemSlot>>& Slots() const = 0;
    virtual IInventory* Inventory() const = 0;
    virtual const std::string& Name() const = 0;
    virtual int Capacity() const = 0;
    virtual const std::vector<std::unique_ptr<ItemRestriction>>& Restrictions() const = 0;

    // Any change of a slot but a property change.
    engine::Event<> ContainerChanged;
    // Every slot event, with the slot's arguments.
    engine::Event<const ItemSlot::CallbackArgs&> SlotChanged;
    // Previous and new capacity.
    engine::Event<int, int> CapacityChanged;

    virtual void Initialize(IInventory* inventory) = 0;
    // Returns the items that no longer fit after a shrink (already out of the container).
    virtual std::vector<std::shared_ptr<IItem>> SetCapacity(int capacity) = 0;
    virtual int AddItem(const std::shared_ptr<IItem>& item) = 0;
    virtual int AddItem(int32_t id, int amount) = 0;
    virtual bool RemoveItem(const IItem* item) = 0;
    virtual int RemoveItem(int32_t id, int amount) = 0;
    virtual int GetItemCount(int32_t id) const = 0;
    virtual bool ContainsItem(const IItem* item) const = 0;
    virtual bool ContainsItemWithId(int32_t id) const = 0;
    virtual int GetAllowedCount(const IItem* item, int count) const = 0;
    virtual int GetAllowedCount(const IItem* item, int count, std::string& rejectReason) const = 0;
    virtual std::vector<std::shared_ptr<IItem>> IncreaseCapacity(int amount) = 0;
    virtual void IncreaseContainerWeightLimit(float amount) = 0;
    virtual void SetContainerWeightLimit(float value) = 0;

    auto begin() const { return Slots().begin(); }
    auto end() const { return Slots().end(); }
};
