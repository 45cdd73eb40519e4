/*
 * Registers the post exposure animation type and defines its one curve field.
 */
#include "foundation/PostProcessing/ExposureAnimation.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(ExposureAnimation)

CAMPER_DEFINE_FIELDS(ExposureAnimation)
