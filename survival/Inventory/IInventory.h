#pragma once

#include <memory>
#include <vector>

#include "engine/Core/Event.h"
#include "survival/Inventory/ItemSlot.h"

class IItemContainer;
class ItemRestriction;

// What containers and restrictions need of the character's inventory: its containers, the
// restrictions that apply to all of them, and its change events. The inventory itself adds the rest.
class IInventory {
public:
    virtual ~IInventory() = default;

    virtual const std::vector<IItemContainer*>& Containers() const = 0;
    // Consulted before every container's own.
    virtual const std::vector<std::unique_ptr<ItemRestriction>>& Restrictions() const = 0;

    engine::Event<> InventoryChanged;
    engine::Event<const ItemSlot::CallbackArgs&> ItemChanged;
};
