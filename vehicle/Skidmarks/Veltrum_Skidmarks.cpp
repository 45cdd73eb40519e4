/*
 * Registers the skid mark type and adds no behaviour of its own.
 */
#include "vehicle/Skidmarks/Veltrum_Skidmarks.h"

#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(Veltrum_Skidmarks)
