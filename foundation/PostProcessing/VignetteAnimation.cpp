#include "foundation/PostProcessing/VignetteAnimation.h"

#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(VignetteAnimation)
