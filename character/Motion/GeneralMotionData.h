#pragma once

#include "character/Motion/CurvesMotionData.h"
#include "character/Motion/MotionData.h"
#include "character/Motion/SingleValueMotionData.h"
#include "character/Motion/SwayMotionData.h"

// The look and strafe sway, the jump and landing curves and the fall dip of one movement state.
class GeneralMotionData final : public MotionData {
    CAMPER_FIELDS(GeneralMotionData, MotionData, _look, _strafe, _jump, _land, _fall)

public:
    // A motion keyed by one of these records picks it out of the general data in its
    // GetDataFromPreset; the handler hands data out without const, so these do too.
    SwayMotionData& Look() { return _look; }
    SwayMotionData& Strafe() { return _strafe; }
    CurvesMotionData& Jump() { return _jump; }
    CurvesMotionData& Land() { return _land; }
    SingleValueMotionData& Fall() { return _fall; }
    const SwayMotionData& Look() const { return _look; }
    const SwayMotionData& Strafe() const { return _strafe; }
    const CurvesMotionData& Jump() const { return _jump; }
    const CurvesMotionData& Land() const { return _land; }
    const SingleValueMotionData& Fall() const { return _fall; }

private:
    SwayMotionData _look;
    SwayMotionData _strafe;
    CurvesMotionData _jump;
    CurvesMotionData _land;
    SingleValueMotionData _fall;
};
