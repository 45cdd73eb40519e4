#include "survival/Inventory/ItemPropertyDefinition.h"

CAMPER_REGISTER_TYPE(ItemPropertyDefinition)
