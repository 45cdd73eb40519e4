/*
 * Registers the item category type and defines its fields and its group base's.
 */
#include "survival/Inventory/ItemCategoryDefinition.h"

#include "engine/Content/Serialization.h"

CAMPER_REGISTER_TYPE(ItemCategoryDefinition)

CAMPER_DEFINE_FIELDS(ItemCategoryDefinition)
CAMPER_DEFINE_FIELDS(GroupDefinition<ItemCategoryDefinition, ItemDefinition>)
