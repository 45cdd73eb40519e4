/*
 * Answers all or nothing: the full count when the item's definition has every required property,
 * otherwise 0.
 */
#include "survival/Inventory/ItemPropertyRestriction.h"

#include <algorithm>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "survival/Inventory/ItemDefinition.h"

CAMPER_REGISTER_TYPE(ItemPropertyRestriction)

int ItemPropertyRestriction::GetAllowedAddAmount(const IItem& item, int count) const {
    const ItemDefinition* definition = item.Definition();
    // An item without a definition can't show any property, so it passes only when nothing is
    // required.
    if (!definition) return _requiredProperties.empty() ? count : 0;
    const bool hasAll = std::all_of(_requiredProperties.begin(), _requiredProperties.end(),
                                    [&](const auto& p) { return definition->HasProperty(p.Id()); });
    return hasAll ? count : 0;
}

CAMPER_DEFINE_FIELDS(ItemPropertyRestriction)
