/*
 * Registers the profile type and defines the fields it reads from content.
 */
#include "foundation/PostProcessing/VolumeAnimationProfile.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(VolumeAnimationProfile)

CAMPER_DEFINE_FIELDS(VolumeAnimationProfile)
