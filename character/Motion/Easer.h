#pragma once

#include "character/Motion/EaseType.h"

// The easing functions of camera moves, tweens and motion. Callers keep the time in 0..1, but
// nothing is clamped: back and elastic curves leave 0..1 on purpose, and a time outside it simply
// follows the formula.
class Easer {
public:
    static constexpr float CONSTANT_A = 1.70158f;
    static constexpr float CONSTANT_B = 2.5949094f;  // CONSTANT_A × 1.525
    static constexpr float CONSTANT_C = 2.70158f;    // CONSTANT_A + 1
    static constexpr float CONSTANT_D = 1.5707964f;  // π / 2
    static constexpr float CONSTANT_E = 7.5625f;
    static constexpr float CONSTANT_F = 2.75f;

    // 0 for a value that names no curve.
    static float Apply(EaseType ease, float time);

    static float Linear(float t);
    static float SineIn(float t);
    static float SineOut(float t);
    static float SineInOut(float t);
    static float QuadIn(float t);
    static float QuadOut(float t);
    static float QuadInOut(float t);
    static float CubicIn(float t);
    static float CubicOut(float t);
    static float CubicInOut(float t);
    static float QuartIn(float t);
    static float QuartOut(float t);
    static float QuartInOut(float t);
    static float QuintIn(float t);
    static float QuintOut(float t);
    static float QuintInOut(float t);
    static float ExpoIn(float t);
    static float ExpoOut(float t);
    static float ExpoInOut(float t);
    static float CircIn(float t);
    static float CircOut(float t);
    static float CircInOut(float t);
    static float BackIn(float t);
    static float BackOut(float t);
    static float BackInOut(float t);
    static float ElasticIn(float t);
    static float ElasticOut(float t);
    static float ElasticInOut(float t);
    static float BounceIn(float t);
    static float BounceOut(float t);
    static float BounceInOut(float t);
};
