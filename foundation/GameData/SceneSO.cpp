#include "foundation/GameData/SceneSO.h"

#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(SceneSO)
