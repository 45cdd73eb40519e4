/*
 * Registers the item action input with the engine's type registry.
 */
#include "ui/Input/ItemActionInput.h"

#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(ItemActionInput)
