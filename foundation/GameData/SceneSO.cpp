/*
 * Registers the scene entry type and defines its field functions.
 */
#include "foundation/GameData/SceneSO.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(SceneSO)

CAMPER_DEFINE_FIELDS(SceneSO)
