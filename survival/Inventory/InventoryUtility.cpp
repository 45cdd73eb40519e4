/*
 * Answers questions about an inventory and changes its contents by walking Containers() and
 * leaving the work inside one container to ItemContainerUtility. The class keeps no state, so each
 * call sees the inventory as it is at that moment. Single lookups stop at the first match and
 * return null when there is none, while the plural forms gather matches in the same order. Tag
 * lookups branch on tag 0 to the HasNoTags test.
 */
#include "survival/Inventory/InventoryUtility.h"

#include <algorithm>

#include "survival/Inventory/Item.h"
#include "survival/Inventory/ItemDefinition.h"

#include "survival/Inventory/ItemTagRestriction.h"

namespace {

// A missing restriction and an empty tag list count the same; the null test must come first
// because Tags() is read through the pointer.
bool HasNoTags(const IItemContainer& container) {
    const auto* restriction = ItemContainerUtility::GetRestriction<ItemTagRestriction>(container);
    return !restriction || restriction->Tags().empty();
}

}  // namespace

IItemContainer* InventoryUtility::GetContainerWithName(const IInventory& inventory, std::string_view name) {
    for (IItemContainer* container : inventory.Containers())
        if (container->Name() == name) return container;
    return nullptr;
}

IItemContainer* InventoryUtility::GetContainerWithTag(const IInventory& inventory, int32_t tag) {
    // Tag 0 stands for the absence of tags, so it is answered by HasNoTags rather than by
    // searching tag lists for a 0.
    if (tag == 0) return GetContainerWithoutTags(inventory);
    for (IItemContainer* container : inventory.Containers())
        if (ItemContainerUtility::HasTag(*container, tag)) return container;
    return nullptr;
}

IItemContainer* InventoryUtility::GetContainerWithoutTags(const IInventory& inventory) {
    for (IItemContainer* container : inventory.Containers())
        if (HasNoTags(*container)) return container;
    return nullptr;
}

std::vector<IItemContainer*> InventoryUtility::GetContainersWithTag(const IInventory& inventory, int32_t tag) {
    if (tag == 0) return GetContainersWithoutTags(inventory);
    std::vector<IItemContainer*> containers;
    for (IItemContainer* container : inventory.Containers())
        if (ItemContainerUtility::HasTag(*container, tag)) containers.push_back(container);
    return containers;
}

std::vector<IItemContainer*> InventoryUtility::GetContainersWithoutTags(const IInventory& inventory) {
    std::vector<IItemContainer*> containers;
    for (IItemContainer* container : inventory.Containers())
        if (HasNoTags(*container)) containers.push_back(container);
    return containers;
}

bool InventoryUtility::TryGetSlotOfItem(const IInventory& inventory, const IItem* item, ItemSlot*& slot) {
    // Cleared first, so a caller never keeps a stale slot when the result is false.
    slot = nullptr;
    if (!item) return false;
    for (IItemContainer* container : inventory.Containers()) {
        const int index = ItemContainerUtility::GetIndexOfItem(*container, item);
        if (index >= 0) {
            // Points at the container's own slot, not a copy, so it is usable only while that slot
            // exists.
            slot = &(*container)[index];
            return true;
        }
    }
    return false;
}

int InventoryUtility::TryAddItem(const IInventory& inventory, const std::shared_ptr<IItem>& item,
                                 std::string& rejectReason) {
    rejectReason.clear();
    if (!item) return 0;
    // Counted against what is left to place, not the item's own stack: a container that takes part of
    // a stack lowers that stack, and the rest still goes on to the next container.
    int remaining = item->StackCount();
    // With a stack of 10, a first container taking 6 and a second taking 3, added ends at 9 and
    // remaining at 1.
    int added = 0;
    for (IItemContainer* container : inventory.Containers()) {
        if (remaining <= 0) break;
        // Each container starts with an empty reason, so an earlier refusal does not outlive a
        // later container that accepts the item.
        rejectReason.clear();
        const int taken = ItemContainerUtility::TryAddItem(*container, item, rejectReason);
        added += taken;
        remaining -= taken;
    }
    return added;
}

int InventoryUtility::AddItem(const IInventory& inventory, std::string_view itemName, int amount) {
    // The emptiness test guards front(), which is undefined on an empty vector.
    if (amount <= 0 || inventory.Containers().empty()) return 0;
    return ItemContainerUtility::AddItem(*inventory.Containers().front(), itemName, amount);
}

int InventoryUtility::RemoveItem(const IInventory& inventory, std::string_view itemName, int amount) {
    if (amount <= 0 || inventory.Containers().empty()) return 0;
    return ItemContainerUtility::RemoveItem(*inventory.Containers().front(), itemName, amount);
}

int InventoryUtility::GetItemCount(const IInventory& inventory, std::string_view itemName) {
    int count = 0;
    for (const IItemContainer* container : inventory.Containers())
        count += ItemContainerUtility::GetItemCount(*container, itemName);
    return count;
}

void InventoryUtility::DropStacks(IInventory& inventory, ItemDefinition& definition, int count) {
    // At least 1, so that count shrinks on every pass and the loop ends. A count of 25 with a
    // stack size of 10 drops 10, 10 and 5.
    const int stack = std::max(1, definition.StackSize());
    while (count > 0) {
        const int n = std::min(count, stack);
        inventory.DropItem(std::make_shared<Item>(&definition, n), 0.0f);
        count -= n;
    }
}
