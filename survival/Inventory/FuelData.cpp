#include "survival/Inventory/FuelData.h"

CAMPER_REGISTER_TYPE(FuelData)
