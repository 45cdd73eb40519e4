/*
 * Registers the row layout group with the type registry; its layout behaviour is inherited.
 */
#include "engine/Widgets/HorizontalLayoutGroup.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

namespace engine {

CAMPER_REGISTER_TYPE(HorizontalLayoutGroup)

}  // namespace engine
