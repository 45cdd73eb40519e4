#pragma once

#include <cmath>

#include <glm/glm.hpp>

// Beyond this (metres or degrees) an added target is a content mistake, not a shake or a kick: a spring
// chasing it would overflow and never show a finite pose again, so such requests are dropped.
inline constexpr float MAX_ADDITIVE_TARGET = 1000.0f;

// False for values beyond MAX_ADDITIVE_TARGET and for values that are not numbers.
inline bool IsUsableAdditiveTarget(const glm::vec3& v) {
    return std::abs(v.x) <= MAX_ADDITIVE_TARGET && std::abs(v.y) <= MAX_ADDITIVE_TARGET &&
           std::abs(v.z) <= MAX_ADDITIVE_TARGET;
}
