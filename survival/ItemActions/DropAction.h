#pragma once

#include "survival/Inventory/ItemAction.h"

// Puts the item into the world in front of the character.
class DropAction final : public ItemAction {
    CAMPER_FIELDS(DropAction, ItemAction, _dropDelay)

public:
    float GetDuration(ItemSlot& slot, ICharacter& character) override;
    float GetDuration(const std::shared_ptr<IItem>& item, ICharacter& character) override;
    bool IsPerformable(ItemSlot& slot, ICharacter& character) override;
    bool IsPerformable(const std::shared_ptr<IItem>& item, ICharacter& character) override;

    void SetDropDelay(float delay) { _dropDelay = delay; }

protected:
    engine::Routine C_PerformAction(ICharacter& character, ItemSlot& slot, float duration) override;
    engine::Routine C_PerformAction(ICharacter& character, std::shared_ptr<IItem> item, float duration) override;

private:
    // Counted on top of the duration as well, so a drop through Perform waits it twice.
    float _dropDelay = 0.35f;
};
