#include "engine/Rendering/PostProcessing/PostProcessVolume.h"

#include "engine/Content/TypeRegistry.h"

namespace engine {

CAMPER_REGISTER_TYPE(PostProcessVolume)

}  // namespace engine
