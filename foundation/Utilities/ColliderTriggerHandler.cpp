/*
 * Registers the handler with the type registry; its event forwarding is inline in the header.
 */
#include "foundation/Utilities/ColliderTriggerHandler.h"

#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(ColliderTriggerHandler)
