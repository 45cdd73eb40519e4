/*
 * Turns the first inventory container into a saved list and stores it with the local player data,
 * on request and whenever the input is disabled.
 */
#include "survival/Wieldables/FPSSurvivalBookInput.h"

#include "engine/Content/TypeRegistry.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "survival/Inventory/Inventory.h"

CAMPER_REGISTER_TYPE(FPSSurvivalBookInput)

void FPSSurvivalBookInput::SaveInventory() {
    ICharacter* character = Character();
    IInventory* inventory = character ? character->Inventory() : nullptr;
    // Leaving early keeps the list saved before instead of replacing it.
    if (!inventory || inventory->Containers().empty()) return;
    PlayerLocalData::SaveInventoryJson(Inventory::SavedListOf(*inventory->Containers().front()));
}

void FPSSurvivalBookInput::OnBehaviourDisable(ICharacter& character) {
    PlayerInputBehaviour::OnBehaviourDisable(character);
    SaveInventory();
}
