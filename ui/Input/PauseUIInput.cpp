/*
 * Registers the pause input type and defines its serialized menu reference.
 */
#include "ui/Input/PauseUIInput.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(PauseUIInput)

CAMPER_DEFINE_FIELDS(PauseUIInput)
