#include "survival/Inventory/ItemAction.h"

#include "engine/Content/Serialization.h"

CAMPER_DEFINE_FIELDS(ItemAction)
