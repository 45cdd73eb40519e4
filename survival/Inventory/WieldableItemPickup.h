#pragma once

#include "survival/Inventory/ItemPickup.h"

class IWieldableInventory;

// A pickup of a hand-held item: it goes to the holster (the container for wieldables) when the
// inventory has one, and is selected there. With the holster full, the selected wieldable is dropped
// to make room, but only when the new item will then fit.
class WieldableItemPickup : public ItemPickup {
public:
    void OnInteracted(IInteractable& interactable, ICharacter& character) override;
    // Into the holster only when there is one, else anywhere in the inventory.
    int TryAddItem(IInventory* inventory, const std::shared_ptr<IItem>& item, std::string& rejectReason) override;

    // Whether the holster's and the inventory's restrictions take the item once the selected slot's item
    // is gone (its weight included); false when no slot is selected or it holds nothing.
    static bool FitsOnceSelectedIsDropped(const IInventory& inventory, const IItemContainer& holster,
                                          int selectedIndex, const IItem& item);
};
