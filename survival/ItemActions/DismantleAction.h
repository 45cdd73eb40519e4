#pragma once

#include <string_view>

#include "foundation/Definitions/DataIdReference.h"
#include "survival/Inventory/ItemAction.h"
#include "survival/Inventory/ItemPropertyDefinition.h"

// Takes one of the stack apart into its blueprint's materials, fewer the more worn it is.
class DismantleAction final : public ItemAction {
    CAMPER_FIELDS(DismantleAction, ItemAction, _durationPerGivenItem, _durabilityProperty, _dismantleAudio)

public:
    static constexpr std::string_view DISMANTLED_KEY = "DismantledKey";
    static constexpr std::string_view ADDED_KEY = "AddedKey";

    float GetDuration(ItemSlot& slot, ICharacter& character) override;
    float GetDuration(const std::shared_ptr<IItem>& item, ICharacter& character) override;
    bool IsPerformable(ItemSlot& slot, ICharacter& character) override;
    bool IsPerformable(const std::shared_ptr<IItem>& item, ICharacter& character) override;

    void SetDurabilityProperty(int32_t id) { _durabilityProperty = DataIdReference<ItemPropertyDefinition>(id); }

protected:
    engine::Routine C_PerformAction(ICharacter& character, ItemSlot& slot, float duration) override;
    engine::Routine C_PerformAction(ICharacter& character, std::shared_ptr<IItem> item, float duration) override;

private:
    void Dismantle(ICharacter& character, IItem& item) const;

    float _durationPerGivenItem = 2.0f;
    // Read as a percentage; an item without it counts as new.
    DataIdReference<ItemPropertyDefinition> _durabilityProperty;
    SimpleAudioData _dismantleAudio;
};
