/*
 * Runs a craft in two halves joined by a timed action on the overlay. Craft checks the kind and
 * its materials and hands the overlay two callbacks; when the wait completes, EndCraft swaps
 * materials for product. The field _currentItemToCraft links the halves: it makes IsCrafting true,
 * and both callbacks clear it.
 */
#include "survival/Crafting/CraftingManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "character/Character/ICharacter.h"
#include "engine/Content/Localization.h"
#include "engine/Content/Serialization.h"
#include "engine/Core/Log.h"
#include "foundation/Audio/AudioDataExtensions.h"
#include "foundation/Messages/MessageDispatcher.h"
#include "survival/CustomActions/CustomActionManagerUI.h"
#include "survival/Inventory/CraftingData.h"
#include "survival/Inventory/IInventory.h"
#include "survival/Inventory/InventoryUtility.h"
#include "survival/Inventory/Item.h"
#include "survival/Inventory/ItemDefinition.h"
#include "survival/Vessik/World/World.h"

CAMPER_REGISTER_TYPE(CraftingManager)

CAMPER_DEFINE_FIELDS(CraftingManager)

bool CraftingManager::HasMaterials(const IInventory& inventory, const CraftingData& data) {
    const auto& blueprint = data.Blueprint();
    // An empty blueprint passes, as all_of over nothing is true, so Craft asks IsCraftable first.
    return std::all_of(blueprint.begin(), blueprint.end(), [&inventory](const CraftRequirement& entry) {
        return inventory.GetItemsCount(entry.Item.Id()) >= entry.Amount;
    });
}

IInventory* CraftingManager::Inventory() const {
    ICharacter* character = Character();
    return character ? character->Inventory() : nullptr;
}

void CraftingManager::Craft(ItemDefinition* definition) {
    // A second request during a craft is ignored, not queued. Let through, it would make
    // StartAction stop the first craft, whose cancelled callback would then clear the field just
    // set for the new one.
    if (IsCrafting() || !definition) return;
    const CraftingData* data = definition->GetDataOfType<CraftingData>();
    IInventory* inventory = Inventory();
    // Data kept only for dismantling or repairs cannot be crafted: no materials, or nothing made.
    if (!data || !data->IsCraftable() || !inventory || !HasMaterials(*inventory, *data)) return;

    CustomActionManagerUI* overlay = CustomActionManagerUI::Instance();
    // Checked before the part is marked crafting: with nothing to end the wait it would stay so.
    if (!overlay) {
        engine::Log::Warning(fmt::format("Cannot craft {}: there is no timed-action overlay.", definition->Name()),
                             this);
        return;
    }

    // Set before StartAction, which may call the cancelled callback before it returns; set
    // afterwards, the field would stay set with no wait behind it.
    _currentItemToCraft = definition;
    // The overlay can outlive this part, so the callbacks hold a Ref and test it when they run.
    engine::Ref<CraftingManager> self(this);
    const std::string description = engine::Localization::Translate(CRAFTING_KEY) + " <b>" + definition->Name() +
                                    "</b>...";
    overlay->StartAction(CustomActionArgs(
        description, data->CraftDuration(), true,
        [self] {
            if (CraftingManager* manager = self.Get()) manager->EndCraft();
        },
        [self] {
            if (CraftingManager* manager = self.Get()) manager->_currentItemToCraft = nullptr;
        }));

    // An overlay that cannot show the wait has cancelled it already.
    if (ICharacter* character = Character(); character && IsCrafting())
        AudioDataExtensions::PlaySafe(character->AudioPlayer(), _craftAudio.Get(), BodyPoint::Torso);
}

void CraftingManager::CancelCrafting() {
    if (!IsCrafting()) return;
    // The field is not cleared here: stopping the action calls the callback that does it.
    if (CustomActionManagerUI* overlay = CustomActionManagerUI::Instance()) overlay->CancelCurrentAction();
}

void CraftingManager::OnDestroy() {
    CancelCrafting();
    CharacterBehaviour::OnDestroy();
}

void CraftingManager::EndCraft() {
    // Emptied before the checks below, so a craft that ends with nothing made still leaves the
    // part free for the next one.
    engine::Ref<ItemDefinition> crafted = std::move(_currentItemToCraft);
    _currentItemToCraft = nullptr;
    ItemDefinition* definition = crafted.Get();
    IInventory* inventory = Inventory();
    const CraftingData* data = definition ? definition->GetDataOfType<CraftingData>() : nullptr;
    // The materials may have been dropped or used up during the wait.
    if (!data || !inventory || !HasMaterials(*inventory, *data)) return;

    // Taken before the product is added, so the room they free can hold it.
    for (const CraftRequirement& entry : data->Blueprint()) inventory->RemoveItems(entry.Item.Id(), entry.Amount);

    const int amount = data->CraftAmount();
    const int added = inventory->AddItems(definition->Id(), amount);
    if (added < amount) {
        // With a batch of 5 and room for 3, the other 2 are dropped, and the message below is
        // skipped.
        InventoryUtility::DropStacks(*inventory, *definition, amount - added);
        return;
    }
    const std::string message = engine::Localization::Translate(CRAFTED_KEY) + " " +
                                engine::Localization::Translate(definition->Name());
    World::Message().Dispatch(Character(), MessageType::Info, message, definition->Icon());
}
