/*
 * Registers Veltrum_Nos with the type registry and adds no behaviour.
 */
#include "vehicle/AddOns/Veltrum_Nos.h"

#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(Veltrum_Nos)
