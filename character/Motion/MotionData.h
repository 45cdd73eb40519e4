#pragma once

#include "character/Motion/IMotionData.h"
#include "engine/Content/DataAsset.h"

// The base of motion data assets, listed per movement state in a motion profile.
class MotionData : public engine::DataAsset, public virtual IMotionData {
protected:
    MotionData() = default;
};
