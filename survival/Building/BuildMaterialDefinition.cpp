/*
 * Registers the build material type and defines its fields for content.
 */
#include "survival/Building/BuildMaterialDefinition.h"

#include "engine/Content/Serialization.h"

CAMPER_REGISTER_TYPE(BuildMaterialDefinition)

CAMPER_DEFINE_FIELDS(BuildMaterialDefinition)
