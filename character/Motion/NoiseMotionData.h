#pragma once

#include <glm/glm.hpp>

#include "character/Motion/MotionData.h"

// A slow drift of the view or the hands.
class NoiseMotionData final : public MotionData {
    CAMPER_FIELDS(NoiseMotionData, MotionData, _noiseSpeed, _noiseJitter, _positionAmplitude, _rotationAmplitude)

public:
    float NoiseSpeed() const { return _noiseSpeed; }
    float NoiseJitter() const { return _noiseJitter; }
    glm::vec3 PositionAmplitude() const { return _positionAmplitude; }
    glm::vec3 RotationAmplitude() const { return _rotationAmplitude; }

private:
    // How fast the noise is walked through, per second.
    float _noiseSpeed = 1.0f;
    // Random spread of the noise sample each update; below 0.01 none.
    float _noiseJitter = 0.0f;
    glm::vec3 _positionAmplitude{0};
    // Degrees per axis.
    glm::vec3 _rotationAmplitude{0};
};
