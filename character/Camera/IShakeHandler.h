#pragma once

#include "character/Character/ISceneBehaviour.h"
#include "character/Motion/ShakeData.h"
#include "foundation/Utilities/BodyPoint.h"

// Receives camera and body shakes, from the character's own hits and from the world's broadcasts
// (ShakeEvents). A point the handler has no shake motion for is ignored.
class IShakeHandler : public virtual ISceneBehaviour {
public:
    virtual void AddShake(const ShakeData& shake, BodyPoint point) = 0;
    // A null asset is ignored.
    virtual void AddShake(const ShakeMotionData* shake, float multiplier, BodyPoint point) = 0;
};
