#pragma once

#include "survival/Inventory/IInventory.h"

// Moving and swapping what slots hold. Every operation returns false and leaves things as they were
// when it cannot do what it was asked.
class ItemSlotUtility {
public:
    // True when the inventory took the whole item (the slot is then empty); otherwise what it took
    // is gone from the slot's stack and the rest stays.
    static bool MoveItemToInventory(ItemSlot& slot, IInventory& inventory);
    static bool AddOrSwapItemWithContainer(ItemSlot& slot, IItemContainer& container);
    // Adds the slot's item to the container; when it takes none, swaps with the container's first
    // empty slot (or its first slot when all are taken). False for a container without slots.
    static bool SwapSingleStackItem(ItemSlot& slot, IItemContainer& container);
    static bool SwapMultipleStackItem(ItemSlot& slot, IItemContainer& container) {
        return SwapSingleStackItem(slot, container);
    }
    static bool SwapItemWithSlot(ItemSlot& slot, ItemSlot& targetSlot);
    // Exchanges the two items when each container allows the item coming in; an empty slot's side
    // needs no permission. False for two empty slots or a slot with itself.
    static bool SwapSingleStackItem(ItemSlot& slot, ItemSlot& targetSlot);
};
