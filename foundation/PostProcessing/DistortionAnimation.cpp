#include "foundation/PostProcessing/DistortionAnimation.h"

#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(DistortionAnimation)
