#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Math/AnimationCurve.h"

// A keyframed curve with a strength.
class AnimCurve1D {
public:
    CAMPER_RECORD(AnimCurve1D, _multiplier, _curve)

    AnimCurve1D() = default;
    AnimCurve1D(float multiplier, engine::AnimationCurve curve) : _multiplier(multiplier), _curve(std::move(curve)) {}

    // The time of the last key; 0 for a curve without keys.
    float Duration() const { return _curve.Keys().empty() ? 0.0f : _curve.Keys().back().time; }
    float Evaluate(float time) const { return _curve.Evaluate(time) * _multiplier; }

private:
    // Scales every value the curve gives.
    float _multiplier = 1.0f;
    engine::AnimationCurve _curve = engine::AnimationCurve::DefaultEaseInOut();
};
