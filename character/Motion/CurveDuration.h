#pragma once

#include <algorithm>
#include <initializer_list>

#include "engine/Math/AnimationCurve.h"

// The latest key time over some curves, never below 0; an empty curve adds nothing. Keys are kept
// sorted, so each curve's last key is its latest.
inline float LatestKeyTime(std::initializer_list<const engine::AnimationCurve*> curves) {
    float latest = 0.0f;
    for (const engine::AnimationCurve* curve : curves)
        if (!curve->Keys().empty()) latest = std::max(latest, curve->Keys().back().time);
    return latest;
}
