#include "survival/Inventory/BuildMaterialData.h"

CAMPER_REGISTER_TYPE(BuildMaterialData)
