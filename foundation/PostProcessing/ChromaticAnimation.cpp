/*
 * Registers the chromatic aberration animation type and defines its field, the intensity curve.
 */
#include "foundation/PostProcessing/ChromaticAnimation.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(ChromaticAnimation)

CAMPER_DEFINE_FIELDS(ChromaticAnimation)
