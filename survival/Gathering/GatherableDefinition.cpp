/*
 * Registers the gatherable definition's type and defines its serialized fields.
 */
#include "survival/Gathering/GatherableDefinition.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(GatherableDefinition)
CAMPER_DEFINE_FIELDS(GatherableDefinition)
