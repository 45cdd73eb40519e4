#pragma once

#include <memory>

#include "engine/Core/Event.h"
#include "survival/Inventory/IItem.h"

class IWieldable;

// Binds a wieldable to the inventory item it stands for while it is in the hands.
class IWieldableItem {
public:
    virtual ~IWieldableItem() = default;
    // Null while no item is bound.
    virtual const std::shared_ptr<IItem>& AttachedItem() const = 0;
    virtual IWieldable* Wieldable() const = 0;

    // The new item; null when it was unbound.
    engine::Event<const std::shared_ptr<IItem>&> AttachedItemChanged;
};
