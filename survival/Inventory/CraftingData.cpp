#include "survival/Inventory/CraftingData.h"

CAMPER_REGISTER_TYPE(CraftingData)
