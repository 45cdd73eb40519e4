/*
 * Registers the van entry type and defines its field functions.
 */
#include "foundation/GameData/VehicleSO.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(VehicleSO)

CAMPER_DEFINE_FIELDS(VehicleSO)
