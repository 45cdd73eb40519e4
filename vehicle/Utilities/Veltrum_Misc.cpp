/*
 * Registers the light box marker with the engine's type registry.
 */
#include "vehicle/Utilities/Veltrum_Misc.h"

#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(Veltrum_LightBox)
