/*
 * Makes the energy component and its fields known to content loading.
 */
#include "survival/Vitals/EnergyManager.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(EnergyManager)
CAMPER_DEFINE_FIELDS(EnergyManager)
