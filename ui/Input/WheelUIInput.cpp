/*
 * Registers WheelUIInput as a content type and defines its field list.
 */
#include "ui/Input/WheelUIInput.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(WheelUIInput)

CAMPER_DEFINE_FIELDS(WheelUIInput)
