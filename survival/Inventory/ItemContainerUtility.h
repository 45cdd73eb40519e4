#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "survival/Inventory/IItemContainer.h"
#include "survival/Inventory/ItemRestriction.h"

// Operations over one container that callers use instead of walking its slots. Restrictions are
// matched by their exact type.
class ItemContainerUtility {
public:
    // By the item definition with that name; 0 when there is none.
    static int AddItem(IItemContainer& container, std::string_view name, int amount);
    // Takes from the slots holding items of that name, in order, until the amount is removed.
    static int RemoveItem(IItemContainer& container, std::string_view name, int amount);
    static int GetItemCount(const IItemContainer& container, std::string_view name);
    // What the container takes of the item, 0 when its restrictions refuse it (their reason given).
    static int TryAddItem(IItemContainer& container, const std::shared_ptr<IItem>& item,
                          std::string& rejectReason);
    // The container's tag restriction (its first of exactly ItemTagRestriction) lists the tag.
    static bool HasTag(const IItemContainer& container, int32_t tag);
    // The first empty slot; slot 0 when all are taken; null for a container without slots.
    static ItemSlot* GetFirstEmptySlotOrDefault(const IItemContainer& container);
    // -1 when no slot holds exactly that item, or for no item.
    static int GetIndexOfItem(const IItemContainer& container, const IItem* item);
    static bool IsFull(const IItemContainer& container);
    static bool IsEmpty(const IItemContainer& container);
    // Some of the item's stack may be added.
    static bool AllowsItem(const IItemContainer& container, const IItem* item);

    template <class T>
    static T* GetRestriction(const IItemContainer& container) {
        return FirstRestrictionOfType<T>(container.Restrictions());
    }
    template <class T>
    static bool HasRestriction(const IItemContainer& container) {
        return GetRestriction<T>(container) != nullptr;
    }
    template <class T>
    static bool TryGetRestriction(const IItemContainer& container, T*& restriction) {
        restriction = GetRestriction<T>(container);
        return restriction != nullptr;
    }
};
