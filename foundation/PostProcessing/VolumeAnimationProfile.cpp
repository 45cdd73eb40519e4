#include "foundation/PostProcessing/VolumeAnimationProfile.h"

#include "engine/Content/TypeRegistry.h"
#include "engine/Content/Serialization.h"

CAMPER_REGISTER_TYPE(VolumeAnimationProfile)

CAMPER_DEFINE_FIELDS(VolumeAnimationProfile)
