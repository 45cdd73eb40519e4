#include "survival/Inventory/WieldableItemPickup.h"

#include <algorithm>

#include "character/Character/ICharacter.h"
#include "engine/Content/TypeRegistry.h"
#include "survival/Inventory/InventoryUtility.h"
#include "survival/Inventory/ItemContainerUtility.h"
#include "survival/Inventory/ItemWeightRestriction.h"
#include "survival/Wieldables/IWieldableInventory.h"
#include "survival/Wieldables/WieldableItemConstants.h"

CAMPER_REGISTER_TYPE(WieldableItemPickup)

namespace {
IItemContainer* HolsterOf(const IInventory* inventory) {
    return inventory ? InventoryUtility::GetContainerWithTag(*inventory, WieldableItemConstants::WIELDABLE_TAG())
                     : nullptr;
}

// What the restrictions allow of the item, the weight limits asked as if `freed` kilograms were gone.
int AllowedWithout(const std::vector<std::unique_ptr<ItemRestriction>>& restrictions, const IItem& item, int count,
                   float freed) {
    for (const auto& restriction : restrictions) {
        if (!restriction || count <= 0) continue;
        if (const auto* weight = dynamic_cast<const ItemWeightRestriction*>(restriction.get())) {
            // A loose copy of the limit: the real one keeps following its owner untouched.
            ItemWeightRestriction probe(weight->MaxWeight());
            probe.SetTotalWeight(std::max(0.0f, weight->TotalWeight() - freed));
            count = probe.GetAllowedAddAmount(item, count);
        } else {
            count = restriction->GetAllowedAddAmount(item, count);
        }
    }
    return count;
}
}  // namespace

int WieldableItemPickup::TryAddItem(IInventory* inventory, const std::shared_ptr<IItem>& item,
                                    std::string& rejectReason) {
    rejectReason.clear();
    if (IItemContainer* holster = HolsterOf(inventory)) return ItemContainerUtility::TryAddItem(*holster, item, rejectReason);
    return ItemPickup::TryAddItem(inventory, item, rejectReason);
}

bool WieldableItemPickup::FitsOnceSelectedIsDropped(const IInventory& inventory, const IItemContainer& holster,
                                                    int selectedIndex, const IItem& item) {
    if (selectedIndex < 0 || selectedIndex >= holster.Capacity()) return false;
    const std::shared_ptr<IItem>& selected = holster[selectedIndex].Item();
    if (!selected) return false;
    const float freed = selected->TotalWeight();
    int count = AllowedWithout(inventory.Restrictions(), item, item.StackCount(), freed);
    count = AllowedWithout(holster.Restrictions(), item, count, freed);
    return count > 0;
}

void WieldableItemPickup::OnInteracted(IInteractable&, ICharacter& character) {
    // Kept: a whole pickup lets go of its item, yet the slot it went to is still to be selected.
    const std::shared_ptr<IItem> item = _attachedItem;
    if (!item) return;
    IWieldableInventory& wieldables = IWieldableInventory::Of(character);
    IInventory* inventory = character.Inventory();
    IItemContainer* holster = HolsterOf(inventory);
    // Dropping what the hands hold is only worth it when the new item then takes its slot; otherwise the
    // player would lose the held one and still be refused.
    if (holster && ItemContainerUtility::IsFull(*holster) &&
        FitsOnceSelectedIsDropped(*inventory, *holster, wieldables.SelectedIndex(), *item))
        wieldables.DropWieldable(true);
    if (!TryPickUpItem(character, item) || !holster) return;
    const int index = ItemContainerUtility::GetIndexOfItem(*holster, item.get());
    // -1: the item joined a stack under another slot's item; the selection stays as it is.
    if (index >= 0 && index != wieldables.SelectedIndex()) wieldables.SelectAtIndex(index);
}
