/*
 * Moves a wieldable into the character's holster container and selects it there through the
 * wieldable inventory. Both C_PerformAction versions find the holster by tag and pass a slot to
 * EquipSlot; the item version adds the item to the holster directly when the inventory has no slot
 * holding it. There is nothing to wait for, so both durations are zero.
 */
#include "survival/ItemActions/EquipAction.h"

#include "character/Character/ICharacter.h"
#include "engine/Content/Serialization.h"
#include "survival/Inventory/IInventory.h"
#include "survival/Inventory/InventoryUtility.h"
#include "survival/Inventory/ItemContainerUtility.h"
#include "survival/Inventory/ItemDefinition.h"
#include "survival/Inventory/ItemSlotUtility.h"
#include "survival/Wieldables/IWieldableInventory.h"

CAMPER_REGISTER_TYPE(EquipAction)

CAMPER_DEFINE_FIELDS(EquipAction)

namespace {

int32_t TagOf(const IItem* item) {
    ItemDefinition* definition = item ? item->Definition() : nullptr;
    return definition ? definition->Tag().Id() : 0;
}

}  // namespace

float EquipAction::GetDuration(ItemSlot&, ICharacter&) { return 0.0f; }

float EquipAction::GetDuration(const std::shared_ptr<IItem>&, ICharacter&) { return 0.0f; }

bool EquipAction::IsPerformable(ItemSlot& slot, ICharacter& character) {
    if (!IsPerformable(slot.Item(), character)) return false;
    // Already in the holster.
    return !slot.HasContainer() || !ItemContainerUtility::HasTag(*slot.Container(), _wieldableTag.Id());
}

bool EquipAction::IsPerformable(const std::shared_ptr<IItem>& item, ICharacter&) {
    return item && TagOf(item.get()) == _wieldableTag.Id();
}

IItemContainer* EquipAction::Holster(const ICharacter& character) const {
    IInventory* inventory = character.Inventory();
    if (!inventory) return nullptr;
    // The first container with the tag serves as the holster; further ones are ignored.
    const std::vector<IItemContainer*> holsters = InventoryUtility::GetContainersWithTag(*inventory, _wieldableTag.Id());
    return holsters.empty() ? nullptr : holsters.front();
}

engine::Routine EquipAction::C_PerformAction(ICharacter& character, ItemSlot& slot, float) {
    if (IItemContainer* holster = Holster(character)) EquipSlot(character, slot, *holster);
    co_return;
}

engine::Routine EquipAction::C_PerformAction(ICharacter& character, std::shared_ptr<IItem> item, float) {
    IItemContainer* holster = Holster(character);
    if (!holster || !item) co_return;
    ItemSlot* slot = nullptr;
    // Holster returned a container, which it does only when the character has an inventory, so the
    // dereference needs no check of its own.
    if (InventoryUtility::TryGetSlotOfItem(*character.Inventory(), item.get(), slot)) {
        EquipSlot(character, *slot, *holster);
    } else if (holster->AddItem(item) > 0) {
        const int index = ItemContainerUtility::GetIndexOfItem(*holster, item.get());
        if (index >= 0) IWieldableInventory::Of(character).SelectAtIndex(index);
    }
}

void EquipAction::EquipSlot(ICharacter& character, ItemSlot& slot, IItemContainer& holster) const {
    if (!slot.HasContainer() || !slot.HasItem()) return;
    IWieldableInventory& hotbar = IWieldableInventory::Of(character);

    // The item is already holstered, so only the selection changes, and not even that when its
    // index is the selected one.
    if (slot.Container() == &holster) {
        const int index = ItemContainerUtility::GetIndexOfItem(holster, slot.Item().get());
        if (index >= 0 && index != hotbar.SelectedIndex()) hotbar.SelectAtIndex(index);
        return;
    }

    // Held by its own shared pointer, so the item outlives the clearing of the slot below.
    const std::shared_ptr<IItem> item = slot.Item();
    if (holster.AddItem(item) > 0) {
        // A single item now lies in the holster itself; a stack gave what fitted and keeps the rest.
        const int index = ItemContainerUtility::GetIndexOfItem(holster, item.get());
        // The source slot is emptied when the item object itself moved or its stack was used up.
        // If 3 of a stack of 5 went into stacks already there, the index is negative and the 2
        // left stay in the slot.
        if (index >= 0 || item->StackCount() <= 0) slot.SetItem(nullptr);
        if (index >= 0) hotbar.SelectAtIndex(index);
        return;
    }
    const int selected = hotbar.SelectedIndex();
    // Nothing fitted, so the item trades places with whatever the selected holster slot holds.
    // Without a valid selection, both stay where they are.
    if (selected >= 0 && selected < holster.Capacity()) ItemSlotUtility::SwapItemWithSlot(slot, holster[selected]);
}
