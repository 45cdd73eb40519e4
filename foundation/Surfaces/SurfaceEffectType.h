#pragma once

#include <cstdint>

// The kinds of contact a surface answers with its own effect pair. Numbers as stored in content.
enum class SurfaceEffectType : uint8_t {
    Impact = 0,
    SoftFootstep = 1,
    HardFootstep = 2,
    FallImpact = 3,
    Bullet = 4,
    Hit = 5,
    Cut = 6,
    Stab = 7
};

inline constexpr int SURFACE_EFFECT_TYPE_COUNT = 8;
