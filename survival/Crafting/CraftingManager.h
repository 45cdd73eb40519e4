#pragma once

#include <string_view>

#include "character/Character/CharacterBehaviour.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "foundation/Audio/AudioDataSO.h"
#include "survival/Crafting/ICraftingManagerCC.h"

class CraftingData;
class IInventory;

// Checks a kind's blueprint against every container of the character's inventory, shows the wait on
// the timed-action overlay, and when the wait completes checks again, takes the materials and puts the
// product into the first container; what does not fit there is dropped in front of the character.
// The materials stay in the inventory during the wait, so nothing is lost when it is cancelled.
class CraftingManager final : public CharacterBehaviour, public ICraftingManagerCC {
    CAMPER_FIELDS(CraftingManager, CharacterBehaviour, _craftAudio)

public:
    static constexpr std::string_view CRAFTING_KEY = "CraftingKey";
    static constexpr std::string_view CRAFTED_KEY = "CraftedKey";

    bool IsCrafting() const override { return _currentItemToCraft.Get() != nullptr; }
    void Craft(ItemDefinition* definition) override;
    void CancelCrafting() override;

    // Whether the inventory holds at least every blueprint line, counted across all containers.
    static bool HasMaterials(const IInventory& inventory, const CraftingData& data);

    ItemDefinition* CurrentItemToCraft() const { return _currentItemToCraft.Get(); }
    void SetCraftAudio(AudioDataSO* audio) { _craftAudio = audio; }

protected:
    // A part that goes mid-wait takes its wait off the overlay with it.
    void OnDestroy() override;

private:
    void EndCraft();
    IInventory* Inventory() const;

    // Optional: played at the torso when a craft starts.
    engine::Ref<AudioDataSO> _craftAudio;
    // Set from the start of a craft until the overlay ends it.
    engine::Ref<ItemDefinition> _currentItemToCraft;
};
