/*
 * Registers the customizer's type and adds no behaviour of its own.
 */
#include "vehicle/Customization/Veltrum_Customizer.h"

#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(Veltrum_Customizer)
