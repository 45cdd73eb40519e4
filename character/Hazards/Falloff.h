#pragma once

#include <cmath>

// Metres; a radius read from a file is cut to this, so no query or trigger spans a whole world.
inline constexpr float MAX_HAZARD_RADIUS = 1000.0f;

// What share of a world effect reaches something `distance` from its centre, falling linearly from 1
// at the centre to 0 at `radius` and staying 0 beyond it. A radius that is not a positive number
// reaches nothing, so no share is ever negative or NaN.
inline float LinearFalloff(float distance, float radius) {
    if (!(radius > 0.0f) || !std::isfinite(distance)) return 0.0f;
    const float share = 1.0f - distance / radius;
    return share > 0.0f ? (share < 1.0f ? share : 1.0f) : 0.0f;
}
