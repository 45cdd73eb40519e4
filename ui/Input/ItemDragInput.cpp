/*
 * Registers the item dragging input with the engine's type registry.
 */
#include "ui/Input/ItemDragInput.h"

#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(ItemDragInput)
