/*
 * Declares a restriction that judges an item by its definition's properties, not by their current
 * values or by what the container already holds. The required ids are its one listed field, so
 * they are what copying and saving carry along.
 */
#pragma once

#include <vector>

#include "engine/Content/FieldMacros.h"
#include "foundation/Definitions/DataIdReference.h"
#include "survival/Inventory/ItemPropertyDefinition.h"
#include "survival/Inventory/ItemRestriction.h"

// Admits only item kinds that have every listed property (an empty list admits all).
class ItemPropertyRestriction final : public ItemRestriction {
    CAMPER_FIELDS(ItemPropertyRestriction, ItemRestriction, _requiredProperties)

public:
    // Requires nothing until its fields are read or copied in.
    ItemPropertyRestriction() = default;
    explicit ItemPropertyRestriction(std::vector<DataIdReference<ItemPropertyDefinition>> properties)
        : _requiredProperties(std::move(properties)) {}

    const std::vector<DataIdReference<ItemPropertyDefinition>>& RequiredProperties() const {
        return _requiredProperties;
    }
    int GetAllowedAddAmount(const IItem& item, int count) const override;

private:
    std::vector<DataIdReference<ItemPropertyDefinition>> _requiredProperties;
};
