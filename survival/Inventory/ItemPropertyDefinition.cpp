/*
 * Registers the property definition type and defines its listed fields.
 */
#include "survival/Inventory/ItemPropertyDefinition.h"

#include "engine/Content/Serialization.h"

CAMPER_REGISTER_TYPE(ItemPropertyDefinition)

CAMPER_DEFINE_FIELDS(ItemPropertyDefinition)
