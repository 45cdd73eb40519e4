/*
 * Turns the start-up entries into live containers in entry order, each one joined to the inventory
 * before its starting items are generated and put in.
 */
#include "survival/Inventory/InventoryStartupSO.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "survival/Inventory/IInventory.h"

CAMPER_REGISTER_TYPE(InventoryStartupSO)

void InventoryStartupSO::AddContainersForInventory(IInventory* inventory) const {
    if (!inventory) {
        engine::Log::Error("Inventory is null.");
        return;
    }
    for (const Data& entry : _data) {
        std::shared_ptr<IItemContainer> container = entry.Container.GenerateContainer(inventory);
        inventory->AddContainer(container);
        // A generator may yield no item, and that entry is then skipped.
        for (const ItemGenerator& generator : entry.Items)
            if (std::shared_ptr<Item> item = generator.GenerateItem()) container->AddItem(item);
    }
}

CAMPER_DEFINE_FIELDS(InventoryStartupSO)
