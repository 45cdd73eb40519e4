#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "survival/Inventory/IInventory.h"
#include "survival/Inventory/ItemContainerUtility.h"

class ItemDefinition;

// Operations over a whole inventory. Containers are visited in the inventory's order; a container's
// tag restriction is its first of exactly ItemTagRestriction; tag 0 is the null tag.
class InventoryUtility {
public:
    static IItemContainer* GetContainerWithName(const IInventory& inventory, std::string_view name);
    // The null tag asks for a container without tags.
    static IItemContainer* GetContainerWithTag(const IInventory& inventory, int32_t tag);
    // No tag restriction, or one with an empty list.
    static IItemContainer* GetContainerWithoutTags(const IInventory& inventory);
    static std::vector<IItemContainer*> GetContainersWithTag(const IInventory& inventory, int32_t tag);
    static std::vector<IItemContainer*> GetContainersWithoutTags(const IInventory& inventory);

    // Every container with a restriction of exactly type T, and that restriction (its first) beside it.
    template <class T>
    static std::vector<IItemContainer*> GetContainersWithRestriction(const IInventory& inventory,
                                                                     std::vector<T*>& restrictions,
                                                                     const std::function<bool(const T&)>& validator = {}) {
        std::vector<IItemContainer*> containers;
        restrictions.clear();
        for (IItemContainer* container : inventory.Containers()) {
            T* restriction = ItemContainerUtility::GetRestriction<T>(*container);
            if (!restriction || (validator && !validator(*restriction))) continue;
            containers.push_back(container);
            restrictions.push_back(restriction);
        }
        return containers;
    }

    // The first inventory-wide restriction of exactly type T.
    template <class T>
    static bool TryGetRestriction(const IInventory& inventory, T*& restriction) {
        restriction = FirstRestrictionOfType<T>(inventory.Restrictions());
        return restriction != nullptr;
    }

    static bool TryGetSlotOfItem(const IInventory& inventory, const IItem* item, ItemSlot*& slot);

    // Offers the item to each container in turn, through its restrictions, until it is all placed or
    // none takes more; a refusal reports the last container's reason. Returns the count placed.
    static int TryAddItem(const IInventory& inventory, const std::shared_ptr<IItem>& item, std::string& rejectReason);
    // First container only.
    static int AddItem(const IInventory& inventory, std::string_view itemName, int amount);
    // First container only.
    static int RemoveItem(const IInventory& inventory, std::string_view itemName, int amount);
    // Every container.
    static int GetItemCount(const IInventory& inventory, std::string_view itemName);

    // Drops count new items of the kind at once, as many pickups as it takes: a new item holds at most
    // one stack.
    static void DropStacks(IInventory& inventory, ItemDefinition& definition, int count);
};
