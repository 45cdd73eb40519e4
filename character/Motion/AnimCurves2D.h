#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/Content/FieldMacros.h"
#include "engine/Math/AnimationCurve.h"

// Two keyframed curves with one strength.
class AnimCurves2D {
public:
    CAMPER_RECORD(AnimCurves2D, _multiplier, _xCurve, _yCurve)

    AnimCurves2D() = default;
    AnimCurves2D(float multiplier, engine::AnimationCurve xCurve, engine::AnimationCurve yCurve)
        : _multiplier(multiplier), _xCurve(std::move(xCurve)), _yCurve(std::move(yCurve)) {}

    // Worked out on the first read and kept: curves changed afterwards do not change it.
    float Duration() const;
    float GetDuration() const;

    glm::vec2 Evaluate(float time) const { return Evaluate(time, time); }
    glm::vec2 Evaluate(float xTime, float yTime) const;
    // The y curve drives z: a sideways and forward pair laid on the ground plane.
    glm::vec3 EvaluateVec3(float xTime, float yTime) const;

private:
    // Scales every value the curves give.
    float _multiplier = 1.0f;
    engine::AnimationCurve _xCurve = engine::AnimationCurve::DefaultEaseInOut();
    engine::AnimationCurve _yCurve = engine::AnimationCurve::DefaultEaseInOut();
    mutable std::optional<float> _duration;
};
