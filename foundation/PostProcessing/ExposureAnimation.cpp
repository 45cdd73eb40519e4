#include "foundation/PostProcessing/ExposureAnimation.h"

#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(ExposureAnimation)
