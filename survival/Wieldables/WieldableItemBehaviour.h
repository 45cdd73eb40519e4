#pragma once

#include <memory>

#include "engine/Core/Behaviour.h"
#include "survival/Inventory/IItem.h"

class IWieldableItem;

// The base of parts of a wieldable that follow the bound item (a compass rose, a durability drain,
// firearm attachments).
class WieldableItemBehaviour : public engine::Behaviour {
public:
    // Null when none was found on the object or above it.
    IWieldableItem* WieldableItem() const { return _wieldableItem; }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    virtual void OnItemChanged(const std::shared_ptr<IItem>& /*item*/) {}

private:
    // On this object or one above it, so it outlives this part.
    IWieldableItem* _wieldableItem = nullptr;
    engine::EventToken _token = 0;
};
