/*
 * Waits, then hands the item to the character's inventory, which does the actual drop. The slot
 * version looks its slot up again after the wait, while the item version keeps the item alive
 * through its own shared pointer. Without an inventory, either one ends with nothing dropped.
 */
#include "survival/ItemActions/DropAction.h"

#include "character/Character/ICharacter.h"
#include "engine/Content/Serialization.h"
#include "survival/Inventory/IInventory.h"

CAMPER_REGISTER_TYPE(DropAction)

CAMPER_DEFINE_FIELDS(DropAction)

float DropAction::GetDuration(ItemSlot&, ICharacter&) { return _dropDelay; }

float DropAction::GetDuration(const std::shared_ptr<IItem>&, ICharacter&) { return _dropDelay; }

bool DropAction::IsPerformable(ItemSlot& slot, ICharacter&) { return slot.HasItem(); }

bool DropAction::IsPerformable(const std::shared_ptr<IItem>& item, ICharacter&) { return item != nullptr; }

engine::Routine DropAction::C_PerformAction(ICharacter& character, ItemSlot& slot, float duration) {
    // The slot reference may dangle once the routine has been suspended, so after the wait only
    // the handle is used.
    const ItemSlot::Handle handle(slot);
    co_await Wait(duration + _dropDelay);
    // The player may have moved the item away during the wait, or its container may be gone.
    ItemSlot* live = handle.Get();
    if (!live || !live->HasItem()) co_return;
    if (IInventory* inventory = character.Inventory()) inventory->DropItem(*live, 0.0f);
}

engine::Routine DropAction::C_PerformAction(ICharacter& character, std::shared_ptr<IItem> item, float duration) {
    co_await Wait(duration + _dropDelay);
    if (IInventory* inventory = character.Inventory()) inventory->DropItem(std::move(item), 0.0f);
}
