/*
 * Moves a slot's item to another container in one step, without a wait. Move finds out whether the
 * item lies in the open workstation, in a worn container or elsewhere, then tries the destinations
 * for that case in a fixed order. The order rests on the short circuit of ||: the first
 * destination that takes the item ends the run. The overloads for an item without a slot do
 * nothing, as there is no source to move from.
 */
#include "survival/ItemActions/AutoMoveAction.h"

#include <algorithm>

#include "character/Character/ICharacter.h"
#include "engine/Content/Serialization.h"
#include "survival/Inventory/IInventory.h"
#include "survival/Inventory/InventoryUtility.h"
#include "survival/Inventory/ItemContainerUtility.h"
#include "survival/Inventory/ItemDefinition.h"
#include "survival/Inventory/ItemSlotUtility.h"
#include "survival/Inventory/ItemTagRestriction.h"
#include "survival/Workstations/IInventoryInspectManagerCC.h"
#include "survival/Workstations/IWorkstation.h"

CAMPER_REGISTER_TYPE(AutoMoveAction)

CAMPER_DEFINE_FIELDS(AutoMoveAction)

namespace {

// Tries the containers in list order and stops at the first success; an empty list gives false.
bool MoveToAny(ItemSlot& slot, const std::vector<IItemContainer*>& containers) {
    return std::any_of(containers.begin(), containers.end(), [&slot](IItemContainer* container) {
        return ItemSlotUtility::AddOrSwapItemWithContainer(slot, *container);
    });
}

}  // namespace

float AutoMoveAction::GetDuration(ItemSlot&, ICharacter&) { return 0.0f; }

float AutoMoveAction::GetDuration(const std::shared_ptr<IItem>&, ICharacter&) { return 0.0f; }

bool AutoMoveAction::IsPerformable(ItemSlot& slot, ICharacter&) { return slot.HasItem() && slot.HasContainer(); }

bool AutoMoveAction::IsPerformable(const std::shared_ptr<IItem>&, ICharacter&) { return false; }

engine::Routine AutoMoveAction::C_PerformAction(ICharacter& character, ItemSlot& slot, float) {
    Move(character, slot);
    // Nothing is awaited; the co_return is what makes this function a coroutine.
    co_return;
}

engine::Routine AutoMoveAction::C_PerformAction(ICharacter&, std::shared_ptr<IItem>, float) { co_return; }

bool AutoMoveAction::IsClothingTag(int32_t tag) const {
    return std::any_of(_clothingTags.begin(), _clothingTags.end(),
                       [tag](const DataIdReference<ItemTagDefinition>& clothing) { return clothing.Id() == tag; });
}

void AutoMoveAction::Move(ICharacter& character, ItemSlot& slot) const {
    IInventory* inventory = character.Inventory();
    IItemContainer* source = slot.Container();
    // Checked again here because the routine calls Move without asking IsPerformable.
    if (!inventory || !source || !slot.HasItem()) return;
    // Looked up on every run: one asset serves every character, and a character may go with its scene.
    IItemContainer* external = nullptr;
    if (auto* inspector = character.GetCC<IInventoryInspectManagerCC>()) {
        if (IWorkstation* workstation = inspector->Workstation()) {
            const std::vector<IItemContainer*> containers = workstation->GetContainers();
            // The first container alone stands for the workstation. Without one, external stays
            // null and toExternal fails, so the next destination is tried.
            if (!containers.empty()) external = containers.front();
        }
    }

    // Read before any move, while the slot is known to hold the item; 0 stands for an item without
    // a definition.
    const int32_t itemTag = slot.Item()->Definition() ? slot.Item()->Definition()->Tag().Id() : 0;
    const auto toStorage = [&] { return MoveToAny(slot, InventoryUtility::GetContainersWithoutTags(*inventory)); };
    const auto toHolster = [&] {
        return itemTag == _wieldableTag.Id() &&
               MoveToAny(slot, InventoryUtility::GetContainersWithTag(*inventory, _wieldableTag.Id()));
    };
    // Searches by the item's own tag, so a piece of clothing is offered only to containers for
    // that tag, not to those for other clothing.
    const auto toEquipment = [&] {
        return IsClothingTag(itemTag) && MoveToAny(slot, InventoryUtility::GetContainersWithTag(*inventory, itemTag));
    };
    const auto toExternal = [&] { return external && ItemSlotUtility::AddOrSwapItemWithContainer(slot, *external); };

    // The source is not null here, so a missing workstation cannot match.
    if (source == external) {
        toStorage() || toHolster() || toEquipment();
        return;
    }
    const ItemTagRestriction* restriction = ItemContainerUtility::GetRestriction<ItemTagRestriction>(*source);
    bool worn = false;
    // One wieldable or clothing tag in the list is enough to count the source as worn; a source
    // without a tag restriction is not.
    if (restriction) {
        for (const auto& tag : restriction->Tags())
            worn = worn || tag.Id() == _wieldableTag.Id() || IsClothingTag(tag.Id());
    }
    // For a clothing item in storage with no workstation open, toExternal fails and toEquipment is
    // tried; a wieldable that is not clothing goes on to toHolster.
    if (!worn)
        toExternal() || toEquipment() || toHolster();
    else
        toExternal() || toStorage();
}
