/*
 * Registers Veltrum_Exhaust and defines its field list, which is popping alone.
 */
#include "vehicle/AddOns/Veltrum_Exhaust.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(Veltrum_Exhaust)
CAMPER_DEFINE_FIELDS(Veltrum_Exhaust)
