#pragma once

#include "survival/Inventory/ItemRestriction.h"

// Refuses every addition (a display-only container).
class ItemAddRestriction final : public ItemRestriction {
public:
    ItemAddRestriction() = default;
    int GetAllowedAddAmount(const IItem&, int) const override { return 0; }
};
