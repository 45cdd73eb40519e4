#include "survival/Inventory/ItemCategoryDefinition.h"

CAMPER_REGISTER_TYPE(ItemCategoryDefinition)
