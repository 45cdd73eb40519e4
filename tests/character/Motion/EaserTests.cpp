/*
 * Compares each easing function with a second statement of its formula in double precision, then
 * checks the edges the formulas alone don't settle. One table ties an enumeration value to its
 * function and its reference, so a single loop covers both the direct call and the dispatch
 * through Apply. The later tests cover input outside 0 to 1, values that name no curve, and the
 * exact ends of the exponential curves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "character/Motion/Easer.h"

namespace {

// The curves written out again in double precision, apart from the code under test.
const double PI = std::acos(-1.0);
// Four parabolas of the same width, moved along and up. The first reaches 1 at t = 1 / 2.75, about
// 0.364, where the second takes over; that one dips to 0.75 at 1.5 / 2.75 before rising to 1
// again.
double Bounce(double t) {
    const double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return n * std::pow(t - 1.5 / d, 2) + 0.75;
    if (t < 2.5 / d) return n * std::pow(t - 2.25 / d, 2) + 0.9375;
    return n * std::pow(t - 2.625 / d, 2) + 0.984375;
}
// The two halves meet at 0.5 for each power: with n = 3 the left half gives 4 * 0.125 = 0.5 and
// the right half 1 - 1 / 2 = 0.5.
double InOut(double t, double n) { return t < 0.5 ? std::pow(2, n - 1) * std::pow(t, n) : 1 - std::pow(2 - 2 * t, n) / 2; }

// One row of the table. The function is a plain pointer and the formula a std::function, because
// some formulas capture constants.
struct Curve {
    EaseType type;
    float (*function)(float);
    std::function<double(double)> formula;
};

std::vector<Curve> Curves() {
    // These make the curves end where they should: c - a = 1 brings BackIn to 1, and sin(13 * PI /
    // 2) = 1 does the same for ElasticIn. The lambdas capture them by copy, since they are called
    // after this function has returned.
    const double a = 1.70158, b = a * 1.525, c = a + 1, w = 13 * PI / 2;
    return {
        {EaseType::Linear, Easer::Linear, [](double t) { return t; }},
        {EaseType::SineIn, Easer::SineIn, [](double t) { return 1 - std::cos(t * PI / 2); }},
        {EaseType::SineOut, Easer::SineOut, [](double t) { return std::sin(t * PI / 2); }},
        {EaseType::SineInOut, Easer::SineInOut, [](double t) { return -(std::cos(PI * t) - 1) / 2; }},
        {EaseType::QuadIn, Easer::QuadIn, [](double t) { return t * t; }},
        {EaseType::QuadOut, Easer::QuadOut, [](double t) { return 1 - std::pow(1 - t, 2); }},
        {EaseType::QuadInOut, Easer::QuadInOut, [](double t) { return InOut(t, 2); }},
        {EaseType::CubicIn, Easer::CubicIn, [](double t) { return std::pow(t, 3); }},
        {EaseType::CubicOut, Easer::CubicOut, [](double t) { return 1 - std::pow(1 - t, 3); }},
        {EaseType::CubicInOut, Easer::CubicInOut, [](double t) { return InOut(t, 3); }},
        {EaseType::QuartIn, Easer::QuartIn, [](double t) { return std::pow(t, 4); }},
        {EaseType::QuartOut, Easer::QuartOut, [](double t) { return 1 - std::pow(1 - t, 4); }},
        {EaseType::QuartInOut, Easer::QuartInOut, [](double t) { return InOut(t, 4); }},
        {EaseType::QuintIn, Easer::QuintIn, [](double t) { return std::pow(t, 5); }},
        {EaseType::QuintOut, Easer::QuintOut, [](double t) { return 1 - std::pow(1 - t, 5); }},
        {EaseType::QuintInOut, Easer::QuintInOut, [](double t) { return InOut(t, 5); }},
        {EaseType::ExpoIn, Easer::ExpoIn, [](double t) { return t == 0 ? 0 : std::pow(2, 10 * t - 10); }},
        {EaseType::ExpoOut, Easer::ExpoOut, [](double t) { return std::abs(t - 1) < 0.001 ? 1 : 1 - std::pow(2, -10 * t); }},
        {EaseType::ExpoInOut, Easer::ExpoInOut,
         [](double t) {
             // Without this case the formula below would start at 2^-10 / 2, about 0.0005, instead
             // of 0.
             if (t == 0) return 0.0;
             if (std::abs(t - 1) < 0.001) return 1.0;
             return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, 10 - 20 * t)) / 2;
         }},
        {EaseType::CircIn, Easer::CircIn, [](double t) { return 1 - std::sqrt(1 - t * t); }},
        {EaseType::CircOut, Easer::CircOut, [](double t) { return std::sqrt(1 - std::pow(t - 1, 2)); }},
        {EaseType::CircInOut, Easer::CircInOut,
         [](double t) {
             return t < 0.5 ? (1 - std::sqrt(1 - std::pow(2 * t, 2))) / 2 : (std::sqrt(1 - std::pow(2 - 2 * t, 2)) + 1) / 2;
         }},
        {EaseType::BackIn, Easer::BackIn, [=](double t) { return c * t * t * t - a * t * t; }},
        {EaseType::BackOut, Easer::BackOut, [=](double t) { return 1 + c * std::pow(t - 1, 3) + a * std::pow(t - 1, 2); }},
        {EaseType::BackInOut, Easer::BackInOut,
         [=](double t) {
             return t < 0.5 ? std::pow(2 * t, 2) * ((b + 1) * 2 * t - b) / 2
                            : (std::pow(2 * t - 2, 2) * ((b + 1) * (2 * t - 2) + b) + 2) / 2;
         }},
        {EaseType::ElasticIn, Easer::ElasticIn, [=](double t) { return std::sin(w * t) * std::pow(2, 10 * (t - 1)); }},
        {EaseType::ElasticOut, Easer::ElasticOut, [=](double t) { return std::sin(-w * (t + 1)) * std::pow(2, -10 * t) + 1; }},
        {EaseType::ElasticInOut, Easer::ElasticInOut,
         [=](double t) {
             // Both branches give 0.5 in the middle: sin(w) / 2 on the left and (sin(-w) + 2) / 2
             // on the right.
             return t < 0.5 ? std::sin(w * 2 * t) * std::pow(2, 10 * (2 * t - 1)) / 2
                            : (std::sin(-w * 2 * t) * std::pow(2, -10 * (2 * t - 1)) + 2) / 2;
         }},
        {EaseType::BounceIn, Easer::BounceIn, [](double t) { return 1 - Bounce(1 - t); }},
        {EaseType::BounceOut, Easer::BounceOut, Bounce},
        {EaseType::BounceInOut, Easer::BounceInOut,
         [](double t) { return t < 0.5 ? (1 - Bounce(1 - 2 * t)) / 2 : (Bounce(2 * t - 1) + 1) / 2; }},
    };
}

TEST(EaserTests, EveryCurveFollowsItsFormulaAndRunsFromZeroToOne) {
    const std::vector<Curve> curves = Curves();
    // Linear plus ten families of three. A row lost from the table would otherwise go unnoticed,
    // as the loop only visits what is there.
    ASSERT_EQ(curves.size(), 31u);
    // Both ends, the middle, and points on either side of each branch of the bounce and in-out curves.
    for (const Curve& curve : curves) {
        SCOPED_TRACE(static_cast<int>(curve.type));
        for (float t : {0.0f, 0.1f, 0.25f, 0.3f, 0.4999f, 0.5f, 0.5001f, 0.6f, 0.75f, 0.8f, 0.95f, 1.0f}) {
            EXPECT_NEAR(curve.function(t), curve.formula(t), 2e-5) << "t = " << t;
            // Exact equality, unlike the line above: Apply has to give the very result of the
            // function, not one close to it.
            EXPECT_EQ(Easer::Apply(curve.type, t), curve.function(t)) << "t = " << t;
        }
        EXPECT_NEAR(curve.function(0.0f), 0.0f, 1e-3);
        EXPECT_NEAR(curve.function(1.0f), 1.0f, 1e-3);
    }
}

TEST(EaserTests, NothingIsClampedAndUnknownCurvesGiveZero) {
    EXPECT_FLOAT_EQ(Easer::QuadIn(2.0f), 4.0f);
    EXPECT_FLOAT_EQ(Easer::Linear(-0.5f), -0.5f);
    // The back curve first swings the wrong way: 2.70158 * 0.027 - 1.70158 * 0.09 is about -0.08.
    // BackOut mirrors it, overshooting to about 1.08 at 0.7.
    EXPECT_LT(Easer::BackIn(0.3f), 0.0f);
    EXPECT_GT(Easer::BackOut(0.7f), 1.0f);
    EXPECT_GT(Easer::ElasticOut(0.1f), 1.0f);
    // With 0.5 as input, a result of 0 can't be mistaken for a fallback to the linear curve.
    EXPECT_EQ(Easer::Apply(static_cast<EaseType>(13), 0.5f), 0.0f);
    EXPECT_EQ(Easer::Apply(static_cast<EaseType>(-1), 0.5f), 0.0f);
}

TEST(EaserTests, ExponentialEndsAreExact) {
    // Each of these lies within 0.001 of 1, on either side, and counts as the end. At 0.998 the
    // formula applies again and gives about 0.999.
    for (float t : {0.9991f, 1.0f, 1.0009f}) {
        EXPECT_EQ(Easer::ExpoOut(t), 1.0f) << t;
        EXPECT_EQ(Easer::ExpoInOut(t), 1.0f) << t;
    }
    EXPECT_LT(Easer::ExpoOut(0.998f), 1.0f);
    EXPECT_EQ(Easer::ExpoIn(0.0f), 0.0f);
    EXPECT_EQ(Easer::ExpoInOut(0.0f), 0.0f);
}

}  // namespace
