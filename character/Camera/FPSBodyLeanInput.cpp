/*
 * Registers the lean input type and defines its fields.
 */
#include "character/Camera/FPSBodyLeanInput.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(FPSBodyLeanInput)
CAMPER_DEFINE_FIELDS(FPSBodyLeanInput)
