/*
 * Registers Veltrum_WheelBlur with the type registry and adds no behaviour.
 */
#include "vehicle/AddOns/Veltrum_WheelBlur.h"

#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(Veltrum_WheelBlur)
