/*
 * Helpers over the IItemContainer interface: adding, removing and counting items by name, and
 * questions about slots, tags and restrictions. They keep no state and walk the slots in order, so
 * the name-based ones compare every item's name where the container's own id methods can use its
 * bookkeeping.
 */
#include "survival/Inventory/ItemContainerUtility.h"

#include <algorithm>

#include "foundation/Definitions/DataDefinition.h"
#include "survival/Inventory/ItemDefinition.h"
#include "survival/Inventory/ItemTagRestriction.h"
#include "survival/Inventory/ItemUtility.h"

// An unknown name adds nothing and returns 0.
int ItemContainerUtility::AddItem(IItemContainer& container, std::string_view name, int amount) {
    const ItemDefinition* definition = DataDefinition<ItemDefinition>::GetWithName(name);
    return definition ? container.AddItem(definition->Id(), amount) : 0;
}

int ItemContainerUtility::RemoveItem(IItemContainer& container, std::string_view name, int amount) {
    int removed = 0;
    for (const auto& slot : container) {
        if (removed >= amount) break;
        // Copied: a stack brought to 0 leaves its slot.
        const std::shared_ptr<IItem> item = slot->Item();
        if (!item || item->Name() != name) continue;
        // Only the part still missing is asked of each stack, and the total grows by what
        // AdjustStack reports.
        removed += ItemUtility::AdjustStack(*item, -std::max(amount - removed, 0));
    }
    return removed;
}

int ItemContainerUtility::GetItemCount(const IItemContainer& container, std::string_view name) {
    int count = 0;
    for (const auto& slot : container)
        if (slot->HasItem() && slot->Item()->Name() == name) count += slot->Item()->StackCount();
    return count;
}

int ItemContainerUtility::TryAddItem(IItemContainer& container, const std::shared_ptr<IItem>& item,
                                     std::string& rejectReason) {
    // A null item is still passed on, with a count of 0, so that the container supplies the
    // reason. With an ItemContainer, a 0 result and an empty reason mean that the item was
    // permitted but found no room.
    if (container.GetAllowedCount(item.get(), item ? item->StackCount() : 0, rejectReason) <= 0) return 0;
    return container.AddItem(item);
}

bool ItemContainerUtility::HasTag(const IItemContainer& container, int32_t tag) {
    const ItemTagRestriction* restriction = GetRestriction<ItemTagRestriction>(container);
    // A container without a tag restriction has no tags, even though it may accept tagged items.
    if (!restriction) return false;
    const auto& tags = restriction->Tags();
    return std::any_of(tags.begin(), tags.end(), [tag](const auto& reference) { return reference.Id() == tag; });
}

ItemSlot* ItemContainerUtility::GetFirstEmptySlotOrDefault(const IItemContainer& container) {
    if (container.Slots().empty()) return nullptr;
    for (const auto& slot : container)
        if (!slot->HasItem()) return slot.get();
    // With every slot taken the first one is returned, so callers must check HasItem before
    // treating the result as free. Null comes back only when there are no slots.
    return container.Slots().front().get();
}

int ItemContainerUtility::GetIndexOfItem(const IItemContainer& container, const IItem* item) {
    if (!item) return -1;
    const auto& slots = container.Slots();
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i]->Item().get() == item) return static_cast<int>(i);
    return -1;
}

// A container with no slots counts as full and, in IsEmpty, as empty too.
bool ItemContainerUtility::IsFull(const IItemContainer& container) {
    return std::all_of(container.begin(), container.end(), [](const auto& slot) { return slot->HasItem(); });
}

bool ItemContainerUtility::IsEmpty(const IItemContainer& container) {
    return std::none_of(container.begin(), container.end(), [](const auto& slot) { return slot->HasItem(); });
}

bool ItemContainerUtility::AllowsItem(const IItemContainer& container, const IItem* item) {
    // One permitted unit is enough: a stack of 10 of which only 1 may be added still gives true.
    return item && container.GetAllowedCount(item, item->StackCount()) > 0;
}
