/*
 * Registers the column layout's type; the layout comes from its base class.
 */
#include "engine/Widgets/VerticalLayoutGroup.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

namespace engine {

CAMPER_REGISTER_TYPE(VerticalLayoutGroup)

}  // namespace engine
