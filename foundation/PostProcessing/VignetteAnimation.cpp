#include "foundation/PostProcessing/VignetteAnimation.h"

#include "engine/Content/TypeRegistry.h"
#include "engine/Content/Serialization.h"

CAMPER_REGISTER_TYPE(VignetteAnimation)

CAMPER_DEFINE_FIELDS(VignetteAnimation)
