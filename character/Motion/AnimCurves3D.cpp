/*
 * Samples three curves under one multiplier and caches their bounded duration.
 */
#include "character/Motion/AnimCurves3D.h"

#include <algorithm>

#include "character/Motion/CurveDuration.h"

float AnimCurves3D::Duration() const {
    if (!_duration) _duration = GetDuration();
    return *_duration;
}

float AnimCurves3D::GetDuration() const {
    // Last keys at 0.4, 0.9 and 0.6 give 0.9; a key at 5000 gives 1000.
    return std::clamp(LatestKeyTime({&_xCurve, &_yCurve, &_zCurve}), 0.0f, MAX_DURATION);
}

glm::vec3 AnimCurves3D::Evaluate(float xTime, float yTime, float zTime) const {
    return glm::vec3(_xCurve.Evaluate(xTime), _yCurve.Evaluate(yTime), _zCurve.Evaluate(zTime)) * _multiplier;
}
