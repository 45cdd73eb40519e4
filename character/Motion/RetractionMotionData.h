#pragma once

#include <glm/glm.hpp>

#include "character/Motion/MotionData.h"
#include "character/Motion/SpringSettings.h"

// How the hands pull back near an obstacle.
class RetractionMotionData final : public MotionData {
    CAMPER_FIELDS(RetractionMotionData, MotionData, _retractionDistance, _positionSpring, _positionOffset,
                  _rotationSpring, _rotationOffset)

public:
    float RetractionDistance() const { return _retractionDistance; }
    SpringSettings PositionSettings() const { return _positionSpring; }
    glm::vec3 PositionOffset() const { return _positionOffset; }
    SpringSettings RotationSettings() const { return _rotationSpring; }
    glm::vec3 RotationOffset() const { return _rotationOffset; }

private:
    // Metres from the view to an obstacle below which the hands start to pull back (about an arm).
    float _retractionDistance = 0.55f;
    SpringSettings _positionSpring = SpringSettings::Default();
    // The offset at full retraction.
    glm::vec3 _positionOffset{0};
    SpringSettings _rotationSpring = SpringSettings::Default();
    // Degrees at full retraction.
    glm::vec3 _rotationOffset{0};
};
