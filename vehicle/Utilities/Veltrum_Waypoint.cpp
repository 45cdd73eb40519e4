/*
 * Registers the waypoint type and defines its declared field list.
 */
#include "vehicle/Utilities/Veltrum_Waypoint.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(Veltrum_Waypoint)
CAMPER_DEFINE_FIELDS(Veltrum_Waypoint)
