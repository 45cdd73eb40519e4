/*
 * Registers Veltrum_AI with the type registry and adds no behaviour.
 */
#include "vehicle/AddOns/Veltrum_AI.h"

#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(Veltrum_AI)
