/*
 * Uses one tag for two jobs: it decides which items can be equipped and which container of the
 * inventory receives them.
 */
#pragma once

#include "foundation/Definitions/DataIdReference.h"
#include "survival/Inventory/ItemAction.h"
#include "survival/Inventory/ItemTagDefinition.h"

class IItemContainer;

// Puts a wieldable into the holster and takes it in hand through the hotbar.
class EquipAction final : public ItemAction {
    CAMPER_FIELDS(EquipAction, ItemAction, _wieldableTag)

public:
    float GetDuration(ItemSlot& slot, ICharacter& character) override;
    float GetDuration(const std::shared_ptr<IItem>& item, ICharacter& character) override;
    bool IsPerformable(ItemSlot& slot, ICharacter& character) override;
    bool IsPerformable(const std::shared_ptr<IItem>& item, ICharacter& character) override;

    void SetWieldableTag(int32_t tag) { _wieldableTag = DataIdReference<ItemTagDefinition>(tag); }

protected:
    engine::Routine C_PerformAction(ICharacter& character, ItemSlot& slot, float duration) override;
    engine::Routine C_PerformAction(ICharacter& character, std::shared_ptr<IItem> item, float duration) override;

private:
    // Null when the character has no inventory or none of its containers carries the tag.
    IItemContainer* Holster(const ICharacter& character) const;
    // Does nothing for an empty slot or one outside a container. The holster must be the same
    // character's, since its indices are used to select in that character's wieldable inventory.
    void EquipSlot(ICharacter& character, ItemSlot& slot, IItemContainer& holster) const;

    DataIdReference<ItemTagDefinition> _wieldableTag;
};
