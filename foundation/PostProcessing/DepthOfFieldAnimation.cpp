/*
 * Registers the depth of field animation type and defines its six curve fields, the four undriven
 * ones included.
 */
#include "foundation/PostProcessing/DepthOfFieldAnimation.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(DepthOfFieldAnimation)

CAMPER_DEFINE_FIELDS(DepthOfFieldAnimation)
