#pragma once

#include <cmath>

#include <glm/glm.hpp>

#include "character/Motion/SpringSettings.h"

// What the 1D, 2D and 3D springs share: the settings, the state and the sub-stepped integration.
// Only the idle test differs between them.
template <class V>
class Spring {
public:
    // Sub-steps are at most 1/61 s so that stiff springs stay stable at low frame rates.
    static constexpr float MAX_STEP_SIZE = 0.016393442f;
    // A guard for settings read from a file (a huge Speed, a step length near zero): time beyond
    // this many sub-steps is dropped rather than spent.
    static constexpr int MAX_SUB_STEPS = 256;

    bool IsIdle() const { return _isIdle; }
    const SpringSettings& Settings() const { return _settings; }
    const V& TargetValue() const { return _targetValue; }

    void Adjust(const SpringSettings& settings) {
        _settings = settings;
        _isIdle = false;
    }
    // The target stays, so the same target set again moves the spring from zero.
    void Reset() {
        _isIdle = true;
        _value = V(0);
        _velocity = V(0);
        _acceleration = V(0);
    }
    void SetTargetValue(const V& value) {
        _targetValue = value;
        _isIdle = false;
    }

protected:
    explicit Spring(const SpringSettings& settings) : _settings(settings) {}

    // Velocity Verlet in which the damping uses the velocity from the start of the sub-step.
    void Integrate(float deltaTime) {
        const float dt = _settings.Speed * deltaTime;
        const float h = dt > MAX_STEP_SIZE ? MAX_STEP_SIZE : dt - 0.001f;
        // A frame of at most a millisecond has a step length of zero or less, whose count would be an
        // infinite or negative quotient: no sub-step. Tested before dividing; the comparison also
        // catches a NaN, and a negative Speed from data cannot run time backwards.
        if (!(h > 0.0f)) return;
        const float quotient = dt / h + 0.5f;
        const bool capped = quotient >= static_cast<float>(MAX_SUB_STEPS + 1);
        const int n = capped ? MAX_SUB_STEPS : static_cast<int>(quotient);

        V value = _value, velocity = _velocity, acceleration = _acceleration;
        const float damping = _settings.Damping, stiffness = _settings.Stiffness, mass = _settings.Mass;
        for (int i = 0; i < n; ++i) {
            float t = h;
            if (i == n - 1) {
                t = dt - h * static_cast<float>(i);
                if (capped && t > MAX_STEP_SIZE) t = MAX_STEP_SIZE;
            }
            value += velocity * t + acceleration * (t * t * 0.5f);
            const V next = (-damping * velocity - stiffness * (value - _targetValue)) / mass;
            velocity += (acceleration + next) * (t * 0.5f);
            acceleration = next;
        }
        _value = value;
        _velocity = velocity;
        _acceleration = acceleration;
    }

    SpringSettings _settings;
    V _acceleration{0};
    V _targetValue{0};
    V _value{0};
    V _velocity{0};
    bool _isIdle = true;
};
