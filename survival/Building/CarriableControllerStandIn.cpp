/*
 * Registers CarriableControllerStandIn, whose methods are all defined in the header.
 */
#include "survival/Building/CarriableControllerStandIn.h"

#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(CarriableControllerStandIn)
