#include "survival/Inventory/CookData.h"

#include "survival/Inventory/ItemDefinition.h"

CAMPER_REGISTER_TYPE(CookData)
