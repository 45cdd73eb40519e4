/*
 * Registers the motion component, which has no code of its own.
 */
#include "survival/Wieldables/WieldableMotionStandIn.h"

#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(WieldableMotionStandIn)
