#include "ui/Input/PauseUIInput.h"

#include "engine/Content/TypeRegistry.h"
#include "engine/Content/Serialization.h"

CAMPER_REGISTER_TYPE(PauseUIInput)

CAMPER_DEFINE_FIELDS(PauseUIInput)
