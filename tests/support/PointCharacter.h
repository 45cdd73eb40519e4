#pragma once

#include "character/Character/Character.h"

namespace testing_support {

// A character whose body points (eyes, hands, feet) are all its own transform: all that the parts under
// test ask of a body.
class PointCharacter : public Character {
public:
    engine::Transform& GetTransformOfBodyPoint(BodyPoint) const override { return GetTransform(); }
};

}  // namespace testing_support
