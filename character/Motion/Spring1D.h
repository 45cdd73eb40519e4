/*
 * Adds the idle test of a single number to the shared integration.
 */
#pragma once

#include "character/Motion/Spring.h"

class Spring1D : public Spring<float> {
public:
    static constexpr float PRECISION = 0.0005f;

    Spring1D() : Spring1D(SpringSettings::Default()) {}
    explicit Spring1D(const SpringSettings& settings) : Spring(settings) {}

    // Zero while idle, whatever the stored value.
    float Evaluate(float deltaTime) {
        if (_isIdle) return 0.0f;
        Integrate(deltaTime);
        // The call that comes to rest still returns its value; later calls return 0.
        if (std::abs(_acceleration) < PRECISION) _isIdle = true;
        return _value;
    }
};
