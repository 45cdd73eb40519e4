/*
 * Registers Veltrum_Audio and defines its field list; nothing is played here.
 */
#include "vehicle/Audio/Veltrum_Audio.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(Veltrum_Audio)
CAMPER_DEFINE_FIELDS(Veltrum_Audio)
