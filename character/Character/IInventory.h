#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Core/Event.h"

// The item model lives in the survival layer; the character only hands its inventory out, so these
// stay opaque here. Survival code includes survival/Inventory/IInventory.h, which completes them.
class IItem;
class IItemContainer;
class ItemRestriction;
class ItemSlot;
struct ItemSlotCallbackArgs;

// A character's inventory: its containers, the restrictions that apply to all of them, and what the
// other survival parts, the hotbar and the screens ask of it. Additions and removals return the count
// actually moved and leave the rest with the caller.
class IInventory {
public:
    virtual ~IInventory() = default;

    virtual const std::vector<IItemContainer*>& Containers() const = 0;
    // Consulted before every container's own.
    virtual const std::vector<std::unique_ptr<ItemRestriction>>& Restrictions() const = 0;

    // Any change of a container's slots but a property change.
    engine::Event<> InventoryChanged;
    // Every slot event of every container.
    engine::Event<const ItemSlotCallbackArgs&> ItemChanged;
    // The container, and true when it was added.
    engine::Event<IItemContainer*, bool> ContainersChanged;

    virtual void AddContainer(std::shared_ptr<IItemContainer> container) = 0;
    virtual void RemoveContainer(IItemContainer* container) = 0;
    // Empties the slot at once and puts its item into the world after the delay.
    virtual void DropItem(ItemSlot& slot, float delay) = 0;
    // Puts the item into the world after the delay; no slot is touched.
    virtual void DropItem(std::shared_ptr<IItem> item, float delay) = 0;
    // Across the containers in order, until all is placed or none takes more.
    virtual int AddItem(const std::shared_ptr<IItem>& item) = 0;
    // Into the first container only.
    virtual int AddItems(int32_t id, int amount) = 0;
    virtual bool RemoveItem(const IItem* item) = 0;
    virtual int RemoveItems(int32_t id, int amount) = 0;
    virtual int GetItemsCount(int32_t id) const = 0;
    virtual bool ContainsItem(const IItem* item) const = 0;
    virtual bool ContainsItem(int32_t id) const = 0;
    virtual void IncreaseMaxWeight(float amount) = 0;
};
