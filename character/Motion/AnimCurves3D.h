#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/Content/FieldMacros.h"
#include "engine/Math/AnimationCurve.h"

// Three keyframed curves with one strength: the shape of a jump, a landing or a recoil.
class AnimCurves3D {
public:
    // A curve keyed further out than this is a content mistake; motions would play it for ever.
    static constexpr float MAX_DURATION = 1000.0f;

    CAMPER_RECORD(AnimCurves3D, _multiplier, _xCurve, _yCurve, _zCurve)

    AnimCurves3D() = default;
    AnimCurves3D(float multiplier, engine::AnimationCurve xCurve, engine::AnimationCurve yCurve,
                 engine::AnimationCurve zCurve)
        : _multiplier(multiplier), _xCurve(std::move(xCurve)), _yCurve(std::move(yCurve)), _zCurve(std::move(zCurve)) {}

    // Worked out on the first read and kept: curves changed afterwards do not change it.
    float Duration() const;
    // The last key time over the three curves, within [0, MAX_DURATION].
    float GetDuration() const;

    glm::vec3 Evaluate(float time) const { return Evaluate(time, time, time); }
    glm::vec3 Evaluate(float xTime, float yTime, float zTime) const;

private:
    // Scales every value the curves give.
    float _multiplier = 1.0f;
    engine::AnimationCurve _xCurve = engine::AnimationCurve::DefaultEaseInOut();
    engine::AnimationCurve _yCurve = engine::AnimationCurve::DefaultEaseInOut();
    engine::AnimationCurve _zCurve = engine::AnimationCurve::DefaultEaseInOut();
    mutable std::optional<float> _duration;
};
