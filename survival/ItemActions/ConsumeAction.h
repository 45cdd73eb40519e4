#pragma once

#include "survival/Inventory/ItemAction.h"

// Eats or drinks one of the stack: its vitals data changes health, hunger and thirst by one draw of
// each range.
class ConsumeAction final : public ItemAction {
    CAMPER_FIELDS(ConsumeAction, ItemAction, _duration, _consumeAudio)

public:
    float GetDuration(ItemSlot& slot, ICharacter& character) override;
    float GetDuration(const std::shared_ptr<IItem>& item, ICharacter& character) override;
    bool IsPerformable(ItemSlot& slot, ICharacter& character) override;
    bool IsPerformable(const std::shared_ptr<IItem>& item, ICharacter& character) override;

    void SetDuration(float seconds) { _duration = seconds; }

protected:
    engine::Routine C_PerformAction(ICharacter& character, ItemSlot& slot, float duration) override;
    engine::Routine C_PerformAction(ICharacter& character, std::shared_ptr<IItem> item, float duration) override;

private:
    // Applies the vitals and takes one off the stack; true when the stack is used up.
    static bool Consume(ICharacter& character, IItem& item);

    float _duration = 0.0f;
    SimpleAudioData _consumeAudio;
};
