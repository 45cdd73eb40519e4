#include "foundation/PostProcessing/DepthOfFieldAnimation.h"

#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(DepthOfFieldAnimation)
