/*
 * Registers the vignette animation type and defines its field, the intensity curve.
 */
#include "foundation/PostProcessing/VignetteAnimation.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(VignetteAnimation)

CAMPER_DEFINE_FIELDS(VignetteAnimation)
