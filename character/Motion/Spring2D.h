/*
 * Adds the two-axis idle test to the shared integration.
 */
#pragma once

#include "character/Motion/Spring.h"

class Spring2D : public Spring<glm::vec2> {
public:
    static constexpr float PRECISION = 0.0005f;

    Spring2D() : Spring2D(SpringSettings::Default()) {}
    explicit Spring2D(const SpringSettings& settings) : Spring(settings) {}

    using Spring::SetTargetValue;
    // Needs the using line above: this overload would otherwise hide the base's vector version,
    // which it calls.
    void SetTargetValue(float x, float y) { SetTargetValue(glm::vec2(x, y)); }

    // Zero while idle, whatever the stored value.
    glm::vec2 Evaluate(float deltaTime) {
        if (_isIdle) return glm::vec2(0);
        Integrate(deltaTime);
        // Both axes must be quiet, since they share one idle flag.
        if (std::abs(_acceleration.x) < PRECISION && std::abs(_acceleration.y) < PRECISION) _isIdle = true;
        return _value;
    }
};
