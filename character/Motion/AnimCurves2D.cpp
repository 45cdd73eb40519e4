/*
 * Samples two curves, each at its own time, under one multiplier and caches their latest key time
 * as the duration.
 */
#include "character/Motion/AnimCurves2D.h"

#include "character/Motion/CurveDuration.h"

float AnimCurves2D::Duration() const {
    if (!_duration) _duration = GetDuration();
    return *_duration;
}

// Reads the keys anew on each call and leaves the cached value alone.
float AnimCurves2D::GetDuration() const { return LatestKeyTime({&_xCurve, &_yCurve}); }

glm::vec2 AnimCurves2D::Evaluate(float xTime, float yTime) const {
    return glm::vec2(_xCurve.Evaluate(xTime), _yCurve.Evaluate(yTime)) * _multiplier;
}

glm::vec3 AnimCurves2D::EvaluateVec3(float xTime, float yTime) const {
    return glm::vec3(_xCurve.Evaluate(xTime) * _multiplier, 0.0f, _yCurve.Evaluate(yTime) * _multiplier);
}
