/*
 * Registers the lens distortion animation type and defines its field, the intensity curve.
 */
#include "foundation/PostProcessing/DistortionAnimation.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(DistortionAnimation)

CAMPER_DEFINE_FIELDS(DistortionAnimation)
