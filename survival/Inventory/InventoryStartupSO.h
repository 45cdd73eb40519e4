#pragma once

#include <vector>

#include "engine/Content/DataAsset.h"
#include "engine/Content/FieldMacros.h"
#include "survival/Inventory/ContainerGenerator.h"
#include "survival/Inventory/ItemGenerator.h"

class IInventory;

// The containers of a new game, in order, each with the items it starts with. The first container is
// the backpack.
class InventoryStartupSO final : public engine::DataAsset {
    CAMPER_FIELDS(InventoryStartupSO, engine::DataAsset, _data)

public:
    struct Data {
        CAMPER_RECORD(Data, Container, Items)

        ContainerGenerator Container;
        // Rolled in order; an item that does not fit is not placed.
        std::vector<ItemGenerator> Items;
    };

    const std::vector<Data>& Entries() const { return _data; }
    void SetEntries(std::vector<Data> data) { _data = std::move(data); }

    // Makes every container, adds it to the inventory and fills it. "Inventory is null." for none.
    void AddContainersForInventory(IInventory* inventory) const;

private:
    std::vector<Data> _data;
};
