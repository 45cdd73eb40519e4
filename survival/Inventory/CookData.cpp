#include "survival/Inventory/CookData.h"

#include "survival/Inventory/ItemDefinition.h"
#include "engine/Content/Serialization.h"

CAMPER_REGISTER_TYPE(CookData)

CAMPER_DEFINE_FIELDS(CookData)
