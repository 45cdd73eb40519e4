/*
 * Registers the restriction that allows 0 of whatever is added.
 */
#include "survival/Inventory/ItemAddRestriction.h"

#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(ItemAddRestriction)
