/*
 * Registers the effect asset's type and defines its fields for serialization.
 */
#include "foundation/Utilities/MaterialEffectSO.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(MaterialEffectSO)

CAMPER_DEFINE_FIELDS(MaterialEffectSO)
