#pragma once

#include "character/Character/ISceneBehaviour.h"
#include "character/Movement/MovementStateType.h"

// Picks the motion data for the current movement state.
class IMotionDataHandler : public virtual ISceneBehaviour {
public:
    virtual void SetStateType(MovementStateType state) = 0;
};
