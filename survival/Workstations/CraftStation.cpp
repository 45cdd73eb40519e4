/*
 * Registers the craft station type and defines its serialized fields.
 */
#include "survival/Workstations/CraftStation.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(CraftStation)

CAMPER_DEFINE_FIELDS(CraftStation)
