#include "character/Motion/BasicBobMotionData.h"
#include "character/Motion/SimpleBobMotionData.h"
#include "engine/Content/Serialization.h"

// Both bob data classes share one source: they differ only in which fields designers get.
CAMPER_REGISTER_TYPE(BasicBobMotionData)
CAMPER_REGISTER_TYPE(SimpleBobMotionData)
CAMPER_MOTION_DATA_KEY(BasicBobMotionData, IBobMotionData)
CAMPER_MOTION_DATA_KEY(SimpleBobMotionData, IBobMotionData)

CAMPER_DEFINE_FIELDS(BasicBobMotionData)
CAMPER_DEFINE_FIELDS(SimpleBobMotionData)
