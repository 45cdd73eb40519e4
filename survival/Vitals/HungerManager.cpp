/*
 * Makes the hunger component and its fields known to content loading.
 */
#include "survival/Vitals/HungerManager.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(HungerManager)
CAMPER_DEFINE_FIELDS(HungerManager)
