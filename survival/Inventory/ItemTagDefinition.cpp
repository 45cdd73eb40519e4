/*
 * Registers the item tag type and defines its field list.
 */
#include "survival/Inventory/ItemTagDefinition.h"

#include "engine/Content/Serialization.h"

CAMPER_REGISTER_TYPE(ItemTagDefinition)

CAMPER_DEFINE_FIELDS(ItemTagDefinition)
