/*
 * Registers the saturation animation type, which shares the colour grading settings with
 * ExposureAnimation, and defines its curve field.
 */
#include "foundation/PostProcessing/SaturationAnimation.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(SaturationAnimation)

CAMPER_DEFINE_FIELDS(SaturationAnimation)
