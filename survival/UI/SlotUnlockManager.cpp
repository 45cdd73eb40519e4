/*
 * Restores a character's saved backpack size and carrying weight, using the scene's manager or
 * making one when none is found. Initialize resizes the first container, finds new places for the
 * items pushed out, and then sets the weight limits. It works on the inventory's containers, so
 * they have to exist before it is called.
 */
#include "survival/UI/SlotUnlockManager.h"

#include <string>

#include "engine/Core/Runtime.h"
#include "engine/Core/SceneObject.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "survival/Inventory/IInventory.h"
#include "survival/Inventory/InventoryUtility.h"
#include "survival/Inventory/ItemContainerUtility.h"
#include "survival/Inventory/ItemWeightRestriction.h"

CAMPER_REGISTER_TYPE(SlotUnlockManager)

ISlotUnlockManager& ISlotUnlockManager::Instance() {
    if (engine::Runtime* runtime = engine::Runtime::TryCurrent())
        if (auto* found = runtime->FindFirstObjectOfType<ISlotUnlockManager>()) return *found;
    engine::SceneObject* object =
        engine::SceneObject::Create(std::string("SlotUnlockManager") + std::string(SlotUnlockManager::AUTO_CREATED_SUFFIX));
    return *object->AddComponent<SlotUnlockManager>();
}

void SlotUnlockManager::Initialize(ICharacter& character) {
    _character = &character;
    IInventory* inventory = character.Inventory();
    if (!inventory || inventory->Containers().empty()) return;
    IItemContainer& backpack = *inventory->Containers().front();

    for (std::shared_ptr<IItem>& item : backpack.SetCapacity(PlayerLocalData::GetBackpackContainerCapacity())) {
        // Read before AddItem so that the comparison is with the full stack: if 4 of 10 are added,
        // 4 < 10 and the item goes on to DropItem.
        const int count = item->StackCount();
        if (inventory->AddItem(item) < count) inventory->DropItem(std::move(item), 0.0f);
    }

    const float weight = PlayerLocalData::GetBackpackWeight();
    // A backpack without a weight limit of its own is carried under the inventory's limit alone;
    // asking it for a limit would only log that it has none, on every start.
    if (ItemContainerUtility::HasRestriction<ItemWeightRestriction>(backpack)) backpack.SetContainerWeightLimit(weight);
    // An inventory without a weight restriction is left as it is, since the pointer is used only
    // when the lookup succeeds.
    ItemWeightRestriction* limit = nullptr;
    if (InventoryUtility::TryGetRestriction(*inventory, limit)) limit->SetMaxWeight(weight);
}
