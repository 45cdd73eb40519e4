#include "character/Character/FPSPlayer.h"

#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(FPSPlayer)
