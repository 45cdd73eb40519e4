#pragma once

#include <vector>

#include "foundation/Definitions/DataIdReference.h"
#include "survival/Inventory/ItemAction.h"
#include "survival/Inventory/ItemTagDefinition.h"

class IItemContainer;

// Sends an item to where it most likely belongs: out of an open workstation into storage or onto the
// body, out of storage into the workstation or onto the body, and off the body into the workstation or
// storage.
class AutoMoveAction final : public ItemAction {
    CAMPER_FIELDS(AutoMoveAction, ItemAction, _wieldableTag, _clothingTags)

public:
    float GetDuration(ItemSlot& slot, ICharacter& character) override;
    float GetDuration(const std::shared_ptr<IItem>& item, ICharacter& character) override;
    bool IsPerformable(ItemSlot& slot, ICharacter& character) override;
    bool IsPerformable(const std::shared_ptr<IItem>& item, ICharacter& character) override;

    void SetTags(int32_t wieldable, std::vector<DataIdReference<ItemTagDefinition>> clothing) {
        _wieldableTag = DataIdReference<ItemTagDefinition>(wieldable);
        _clothingTags = std::move(clothing);
    }

protected:
    engine::Routine C_PerformAction(ICharacter& character, ItemSlot& slot, float duration) override;
    engine::Routine C_PerformAction(ICharacter& character, std::shared_ptr<IItem> item, float duration) override;

private:
    void Move(ICharacter& character, ItemSlot& slot) const;
    bool IsClothingTag(int32_t tag) const;

    DataIdReference<ItemTagDefinition> _wieldableTag;
    std::vector<DataIdReference<ItemTagDefinition>> _clothingTags;
};
