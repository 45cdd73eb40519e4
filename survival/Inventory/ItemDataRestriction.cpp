/*
 * All or nothing: the full asked count passes when the item's definition lists data of the
 * configured type, and 0 when the definition, the type or such data is missing.
 */
#include "survival/Inventory/ItemDataRestriction.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "survival/Inventory/ItemDefinition.h"

CAMPER_REGISTER_TYPE(ItemDataRestriction)

int ItemDataRestriction::GetAllowedAddAmount(const IItem& item, int count) const {
    const ItemDefinition* definition = item.Definition();
    const auto type = _type.Type();
    return definition && type && definition->HasDataOfType(*type) ? count : 0;
}

CAMPER_DEFINE_FIELDS(ItemDataRestriction)
