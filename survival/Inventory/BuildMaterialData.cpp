/*
 * Registers BuildMaterialData as a content type and defines its fields.
 */
#include "survival/Inventory/BuildMaterialData.h"

#include "engine/Content/Serialization.h"

CAMPER_REGISTER_TYPE(BuildMaterialData)

CAMPER_DEFINE_FIELDS(BuildMaterialData)
