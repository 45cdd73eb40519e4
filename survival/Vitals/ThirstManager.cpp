/*
 * Makes the thirst component and its fields known to content loading.
 */
#include "survival/Vitals/ThirstManager.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(ThirstManager)
CAMPER_DEFINE_FIELDS(ThirstManager)
