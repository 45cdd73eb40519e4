#include "survival/Inventory/ItemTagDefinition.h"

CAMPER_REGISTER_TYPE(ItemTagDefinition)
