/*
 * Moves items between slots, containers and inventories. Adding is tried first where a container
 * is the target, and the exchange of two slots is the fallback that the container overload ends
 * in. Both slots of an exchange need a container, because the containers decide what may come in.
 */
#include "survival/Inventory/ItemSlotUtility.h"

#include "survival/Inventory/ItemContainerUtility.h"

bool ItemSlotUtility::MoveItemToInventory(ItemSlot& slot, IInventory& inventory) {
    const std::shared_ptr<IItem> item = slot.Item();
    if (!item) return false;
    // Read before adding, because adding can shrink this very stack. With 5 held and 3 taken, the
    // result is false.
    const int count = item->StackCount();
    if (inventory.AddItem(item) != count) return false;
    // A single item was placed as it is, so it must leave this slot; a stack given away already has.
    if (slot.Item() == item) slot.SetItem(nullptr);
    return true;
}

bool ItemSlotUtility::AddOrSwapItemWithContainer(ItemSlot& slot, IItemContainer& container) {
    return slot.HasContainer() && SwapSingleStackItem(slot, container);
}

bool ItemSlotUtility::SwapSingleStackItem(ItemSlot& slot, IItemContainer& container) {
    const std::shared_ptr<IItem> item = slot.Item();
    if (!item) return false;
    const int count = item->StackCount();
    const int added = container.AddItem(item);
    // Taking a part already counts as success: with 3 of 5 taken, the slot keeps its item and no
    // swap is tried.
    if (added > 0) {
        if (added >= count && slot.Item() == item) slot.SetItem(nullptr);
        return true;
    }
    ItemSlot* target = ItemContainerUtility::GetFirstEmptySlotOrDefault(container);
    return target && SwapSingleStackItem(slot, *target);
}

bool ItemSlotUtility::SwapItemWithSlot(ItemSlot& slot, ItemSlot& targetSlot) {
    return slot.HasContainer() && targetSlot.HasContainer() && SwapSingleStackItem(slot, targetSlot);
}

bool ItemSlotUtility::SwapSingleStackItem(ItemSlot& slot, ItemSlot& targetSlot) {
    if (&slot == &targetSlot || !slot.HasContainer() || !targetSlot.HasContainer()) return false;
    std::shared_ptr<IItem> item = slot.Item();
    std::shared_ptr<IItem> targetItem = targetSlot.Item();
    if (!item && !targetItem) return false;

    // Taken out first, so the containers' weight totals no longer count what is leaving them.
    slot.SetItem(nullptr);
    targetSlot.SetItem(nullptr);
    // Each item is checked against the container it would enter. Moving into an empty slot
    // therefore asks only the target's container.
    const bool allowed = (!targetItem || ItemContainerUtility::AllowsItem(*slot.Container(), targetItem.get())) &&
                         (!item || ItemContainerUtility::AllowsItem(*targetSlot.Container(), item.get()));
    if (!allowed) {
        // Puts both items back where they were. Listeners of the slots still see the removal and
        // the return, even though the swap was refused.
        slot.SetItem(std::move(item));
        targetSlot.SetItem(std::move(targetItem));
        return false;
    }
    slot.SetItem(std::move(targetItem));
    targetSlot.SetItem(std::move(item));
    return true;
}
