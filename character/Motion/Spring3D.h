#pragma once

#include <limits>

#include "character/Motion/Spring.h"

// The spring every motion drives: one for a position offset, one for Euler angles.
class Spring3D : public Spring<glm::vec3> {
public:
    Spring3D() : Spring3D(SpringSettings::Default()) {}
    explicit Spring3D(const SpringSettings& settings) : Spring(settings) {}

    // Zero while idle, whatever the stored value. Unlike the smaller springs it rests only once its
    // acceleration is zero in effect, so slow settles keep integrating.
    glm::vec3 Evaluate(float deltaTime) {
        if (_isIdle) return glm::vec3(0);
        Integrate(deltaTime);
        if (glm::dot(_acceleration, _acceleration) < 8.0f * std::numeric_limits<float>::denorm_min()) _isIdle = true;
        return _value;
    }
};
