#include "survival/Building/BuildMaterialDefinition.h"

CAMPER_REGISTER_TYPE(BuildMaterialDefinition)
