/*
 * Maps a time to an eased value with closed formulas and no stored state. Apply picks the curve by
 * its enum value, and the curves can also be called directly. The in-out curves switch formula at
 * 0.5, where both halves must give the same value or the motion jumps.
 */
#include "character/Motion/Easer.h"

#include <cmath>

namespace {

constexpr float PI = 3.14159265f;
// 13π/2: the elastic curves swing six and a half times over their span.
constexpr float ELASTIC_FREQUENCY = 20.420353f;
// 2 × (CONSTANT_B + 1), the back-in-out cubic term once the halves are folded together.
constexpr float BACK_IN_OUT_SLOPE = 7.189819f;

// Repeated multiplication keeps the sign of a negative base for odd exponents, which BackOut
// relies on; an exponent of 0 gives 1.
float Pow(float base, int exponent) {
    float result = 1.0f;
    for (int i = 0; i < exponent; ++i) result *= base;
    return result;
}

// The in-out halves of the polynomial curves: scale^(n-1) × tⁿ below the middle, the mirrored
// out-curve above it.
float PolyInOut(float t, int n, float scale) {
    // The scale must be 2^(n-1) for the halves to meet: with n = 3 and scale 4, both give 0.5 at t
    // = 0.5.
    return t < 0.5f ? scale * Pow(t, n) : 1.0f - Pow(2.0f - 2.0f * t, n) / 2.0f;
}

}  // namespace

float Easer::Apply(EaseType ease, float t) {
    // Without a default label, compilers that check enum switches can warn when a new EaseType has
    // no case.
    switch (ease) {
        case EaseType::Linear: return Linear(t);
        case EaseType::SineIn: return SineIn(t);
        case EaseType::SineOut: return SineOut(t);
        case EaseType::SineInOut: return SineInOut(t);
        case EaseType::QuadIn: return QuadIn(t);
        case EaseType::QuadOut: return QuadOut(t);
        case EaseType::QuadInOut: return QuadInOut(t);
        case EaseType::CubicIn: return CubicIn(t);
        case EaseType::CubicOut: return CubicOut(t);
        case EaseType::CubicInOut: return CubicInOut(t);
        case EaseType::QuartIn: return QuartIn(t);
        case EaseType::QuartOut: return QuartOut(t);
        case EaseType::QuartInOut: return QuartInOut(t);
        case EaseType::QuintIn: return QuintIn(t);
        case EaseType::QuintOut: return QuintOut(t);
        case EaseType::QuintInOut: return QuintInOut(t);
        case EaseType::ExpoIn: return ExpoIn(t);
        case EaseType::ExpoOut: return ExpoOut(t);
        case EaseType::ExpoInOut: return ExpoInOut(t);
        case EaseType::CircIn: return CircIn(t);
        case EaseType::CircOut: return CircOut(t);
        case EaseType::CircInOut: return CircInOut(t);
        case EaseType::BackIn: return BackIn(t);
        case EaseType::BackOut: return BackOut(t);
        case EaseType::BackInOut: return BackInOut(t);
        case EaseType::ElasticIn: return ElasticIn(t);
        case EaseType::ElasticOut: return ElasticOut(t);
        case EaseType::ElasticInOut: return ElasticInOut(t);
        case EaseType::BounceIn: return BounceIn(t);
        case EaseType::BounceOut: return BounceOut(t);
        case EaseType::BounceInOut: return BounceInOut(t);
    }
    return 0.0f;
}

float Easer::Linear(float t) { return t; }
float Easer::SineIn(float t) { return 1.0f - std::cos(t * CONSTANT_D); }
float Easer::SineOut(float t) { return std::sin(t * CONSTANT_D); }
float Easer::SineInOut(float t) { return -(std::cos(PI * t) - 1.0f) / 2.0f; }

float Easer::QuadIn(float t) { return Pow(t, 2); }
float Easer::QuadOut(float t) { return 1.0f - Pow(1.0f - t, 2); }
float Easer::QuadInOut(float t) { return PolyInOut(t, 2, 2.0f); }
float Easer::CubicIn(float t) { return Pow(t, 3); }
float Easer::CubicOut(float t) { return 1.0f - Pow(1.0f - t, 3); }
float Easer::CubicInOut(float t) { return PolyInOut(t, 3, 4.0f); }
float Easer::QuartIn(float t) { return Pow(t, 4); }
float Easer::QuartOut(float t) { return 1.0f - Pow(1.0f - t, 4); }
float Easer::QuartInOut(float t) { return PolyInOut(t, 4, 8.0f); }
float Easer::QuintIn(float t) { return Pow(t, 5); }
float Easer::QuintOut(float t) { return 1.0f - Pow(1.0f - t, 5); }
float Easer::QuintInOut(float t) { return PolyInOut(t, 5, 16.0f); }

// The formula alone gives 2^-10, about 0.001, at t = 0, so the start is set to exactly 0.
float Easer::ExpoIn(float t) { return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f); }
// The formula ends at about 0.999. The tolerance also lands a time such as 0.9995, reached by
// adding up frame steps, on exactly 1.
float Easer::ExpoOut(float t) { return std::fabs(t - 1.0f) < 0.001f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t); }
float Easer::ExpoInOut(float t) {
    if (t == 0.0f) return 0.0f;
    if (std::fabs(t - 1.0f) < 0.001f) return 1.0f;
    return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, 10.0f - 20.0f * t)) / 2.0f;
}

// Needs t within -1..1: beyond that the root's argument is negative and the result is NaN. CircOut
// needs 0..2 and CircInOut -0.5..1.5.
float Easer::CircIn(float t) { return 1.0f - std::sqrt(1.0f - t * t); }
float Easer::CircOut(float t) { return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f)); }
float Easer::CircInOut(float t) {
    return t < 0.5f ? (1.0f - std::sqrt(1.0f - Pow(2.0f * t, 2))) / 2.0f
                    : (std::sqrt(1.0f - Pow(2.0f - 2.0f * t, 2)) + 1.0f) / 2.0f;
}

// The squared term outweighs the cubic one early on, which makes the pull back: t = 0.5 gives
// about -0.088.
float Easer::BackIn(float t) { return CONSTANT_C * Pow(t, 3) - CONSTANT_A * Pow(t, 2); }
float Easer::BackOut(float t) { return 1.0f + CONSTANT_C * Pow(t - 1.0f, 3) + CONSTANT_A * Pow(t - 1.0f, 2); }
float Easer::BackInOut(float t) {
    if (t < 0.5f) return Pow(2.0f * t, 2) * (BACK_IN_OUT_SLOPE * t - CONSTANT_B) / 2.0f;
    // Shifts the second half to -1..0, so u = -1 joins the first half at 0.5 and u = 0 ends at 1.
    const float u = 2.0f * t - 2.0f;
    return (Pow(u, 2) * ((CONSTANT_B + 1.0f) * u + CONSTANT_B) + 2.0f) / 2.0f;
}

// The sine of 13π/2 is 1, so the growing swing ends exactly on its peak at t = 1, up to rounding.
float Easer::ElasticIn(float t) { return std::sin(ELASTIC_FREQUENCY * t) * std::pow(2.0f, 10.0f * (t - 1.0f)); }
float Easer::ElasticOut(float t) {
    return std::sin(-ELASTIC_FREQUENCY * (t + 1.0f)) * std::pow(2.0f, -10.0f * t) + 1.0f;
}
float Easer::ElasticInOut(float t) {
    if (t < 0.5f) return std::sin(ELASTIC_FREQUENCY * 2.0f * t) * std::pow(2.0f, 10.0f * (2.0f * t - 1.0f)) / 2.0f;
    return (std::sin(-ELASTIC_FREQUENCY * 2.0f * t) * std::pow(2.0f, -10.0f * (2.0f * t - 1.0f)) + 2.0f) / 2.0f;
}

float Easer::BounceIn(float t) { return 1.0f - BounceOut(1.0f - t); }
float Easer::BounceOut(float t) {
    if (t < 1.0f / CONSTANT_F) return CONSTANT_E * t * t;
    if (t < 2.0f / CONSTANT_F) return CONSTANT_E * Pow(t - 1.5f / CONSTANT_F, 2) + 0.75f;
    if (t < 2.5f / CONSTANT_F) return CONSTANT_E * Pow(t - 2.25f / CONSTANT_F, 2) + 0.9375f;
    return CONSTANT_E * Pow(t - 2.625f / CONSTANT_F, 2) + 0.984375f;
}
float Easer::BounceInOut(float t) {
    // Each half runs a full bounce at double speed and half height: t = 0.25 gives (1 - 0.765625)
    // / 2, about 0.117.
    return t < 0.5f ? (1.0f - BounceOut(1.0f - 2.0f * t)) / 2.0f : (BounceOut(2.0f * t - 1.0f) + 1.0f) / 2.0f;
}
