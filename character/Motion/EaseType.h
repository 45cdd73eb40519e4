#pragma once

// The easing curves; the values are stable so data may store them as numbers.
enum class EaseType : int {
    Linear = 0,
    SineIn = 10, SineOut = 11, SineInOut = 12,
    QuadIn = 20, QuadOut = 21, QuadInOut = 22,
    CubicIn = 30, CubicOut = 31, CubicInOut = 32,
    QuartIn = 40, QuartOut = 41, QuartInOut = 42,
    QuintIn = 50, QuintOut = 51, QuintInOut = 52,
    ExpoIn = 60, ExpoOut = 61, ExpoInOut = 62,
    CircIn = 70, CircOut = 71, CircInOut = 72,
    BackIn = 80, BackOut = 81, BackInOut = 82,
    ElasticIn = 90, ElasticOut = 91, ElasticInOut = 92,
    BounceIn = 100, BounceOut = 101, BounceInOut = 102,
};
