#pragma once

#include <typeindex>

#include "engine/Content/FieldMacros.h"
#include "survival/Inventory/ItemRestriction.h"
#include "survival/Inventory/ItemTypeReference.h"

// Admits only item kinds with an item-data asset of exactly the given type.
class ItemDataRestriction final : public ItemRestriction {
    CAMPER_FIELDS(ItemDataRestriction, ItemRestriction, _type)

public:
    ItemDataRestriction() = default;
    explicit ItemDataRestriction(std::type_index type) : _type(type) {}

    int GetAllowedAddAmount(const IItem& item, int count) const override;

private:
    ItemTypeReference _type;
};
