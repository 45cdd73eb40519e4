#include "ui/Input/WheelUIInput.h"

#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(WheelUIInput)
