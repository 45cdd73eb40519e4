#include "foundation/PostProcessing/ChromaticAnimation.h"

#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(ChromaticAnimation)
