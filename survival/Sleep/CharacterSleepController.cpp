#include "survival/Sleep/CharacterSleepController.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(CharacterSleepController)
CAMPER_DEFINE_FIELDS(CharacterSleepController)
