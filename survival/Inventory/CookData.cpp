/*
 * Registers CookData as a content type and defines its fields.
 */
#include "survival/Inventory/CookData.h"

#include "engine/Content/Serialization.h"
#include "survival/Inventory/ItemDefinition.h"

CAMPER_REGISTER_TYPE(CookData)

CAMPER_DEFINE_FIELDS(CookData)
