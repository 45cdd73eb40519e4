/*
 * Registers the list type and defines its field functions.
 */
#include "foundation/GameData/SOList.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(SOList)

CAMPER_DEFINE_FIELDS(SOList)
