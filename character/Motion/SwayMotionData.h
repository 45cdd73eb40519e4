#pragma once

#include <glm/glm.hpp>

#include "character/Motion/IMotionData.h"
#include "character/Motion/SpringSettings.h"

// Sway that follows an input (looking, strafing), kept inside the general data.
class SwayMotionData : public IMotionData {
public:
    CAMPER_RECORD(SwayMotionData, _maxSwayLength, _positionSpring, _positionSway, _rotationSpring, _rotationSway)

    float MaxSwayLength() const { return _maxSwayLength; }
    // An input longer than MaxSwayLength scaled down to it (a negative length from a file counts as 0).
    template <class V>
    V LimitSway(const V& input) const {
        const float length = glm::length(input), limit = _maxSwayLength > 0.0f ? _maxSwayLength : 0.0f;
        return length > limit ? input * (limit / length) : input;
    }
    SpringSettings PositionSettings() const { return _positionSpring; }
    glm::vec3 PositionSway() const { return _positionSway; }
    SpringSettings RotationSettings() const { return _rotationSpring; }
    glm::vec3 RotationSway() const { return _rotationSway; }

private:
    // Longer inputs are scaled down to this length, so a flick does not throw the view away.
    float _maxSwayLength = 10.0f;
    SpringSettings _positionSpring = SpringSettings::Default();
    glm::vec3 _positionSway{0};
    SpringSettings _rotationSpring = SpringSettings::Default();
    // Degrees per unit of input.
    glm::vec3 _rotationSway{0};
};
