#include "character/Motion/GeneralMotionData.h"
#include "character/Motion/NoiseMotionData.h"
#include "character/Motion/OffsetMotionData.h"
#include "character/Motion/RetractionMotionData.h"
#include "character/Motion/ShakeMotionData.h"
#include "engine/Content/Serialization.h"

// The data classes without behaviour of their own: registration and field lists only. The ones
// that name no key are found by their own class.
CAMPER_REGISTER_TYPE(GeneralMotionData)
CAMPER_REGISTER_TYPE(NoiseMotionData)
CAMPER_REGISTER_TYPE(OffsetMotionData)
CAMPER_REGISTER_TYPE(RetractionMotionData)
CAMPER_REGISTER_TYPE(ShakeMotionData)
CAMPER_MOTION_DATA_KEY(OffsetMotionData, IOffsetMotionData)

CAMPER_DEFINE_FIELDS(GeneralMotionData)
CAMPER_DEFINE_FIELDS(NoiseMotionData)
CAMPER_DEFINE_FIELDS(OffsetMotionData)
CAMPER_DEFINE_FIELDS(RetractionMotionData)
CAMPER_DEFINE_FIELDS(ShakeMotionData)
