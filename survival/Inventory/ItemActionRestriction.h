#pragma once

#include <typeindex>

#include "engine/Content/FieldMacros.h"
#include "survival/Inventory/ItemRestriction.h"
#include "survival/Inventory/ItemTypeReference.h"

// Admits only item kinds that offer an action of exactly the given type (their own or their
// category's).
class ItemActionRestriction final : public ItemRestriction {
    CAMPER_FIELDS(ItemActionRestriction, ItemRestriction, _type)

public:
    ItemActionRestriction() = default;
    explicit ItemActionRestriction(std::type_index type) : _type(type) {}

    int GetAllowedAddAmount(const IItem& item, int count) const override;

private:
    ItemTypeReference _type;
};
