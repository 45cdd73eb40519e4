/*
 * Checks curve evaluation between, on and outside the keys, and the upkeep of the key list.
 * Segments are cubic Hermite pieces shaped by the left key's out-tangent and the right key's
 * in-tangent, while an infinite tangent turns a segment into a step. Keys stay sorted by time with
 * no two at the same time, and evaluation depends on that order.
 */
#include "engine/Math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using namespace engine;

TEST(AnimationCurve, EaseInOutIsSymmetricAndFlatAtTheEnds) {
    const AnimationCurve curve = AnimationCurve::DefaultEaseInOut();
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);
    // With flat ends the curve is 3t² - 2t³, so 0.25 gives 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f) + curve.Evaluate(0.75f), 1.0f);
    EXPECT_LT(curve.Evaluate(0.01f), 0.001f);

    const AnimationCurve scaled = AnimationCurve::EaseInOut(2, 10, 6, 30);
    EXPECT_FLOAT_EQ(scaled.Evaluate(4), 20.0f);
}

TEST(AnimationCurve, ClampsOutsideTheKeys) {
    const AnimationCurve curve = AnimationCurve::Linear(1, 5, 3, 9);
    EXPECT_EQ(curve.Evaluate(-100), 5.0f);
    EXPECT_EQ(curve.Evaluate(1), 5.0f);
    EXPECT_EQ(curve.Evaluate(3), 9.0f);
    EXPECT_EQ(curve.Evaluate(100), 9.0f);
}

TEST(AnimationCurve, TangentsAreScaledByTheInterval) {
    // A straight line only comes out straight if the slopes are scaled by the 2-unit segment length.
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    for (const float t : {0.25f, 0.5f, 1.0f, 1.5f, 1.9f}) EXPECT_NEAR(line.Evaluate(t), 2.0f * t, 1e-5f) << t;

    // Out-tangent of the left key and in-tangent of the right key shape the segment.
    const AnimationCurve bump{Keyframe(0, 0, 99, 1), Keyframe(1, 0, -1, 99)};
    // Each slope adds 0.125 at the middle, 1 × 0.125 and -1 × -0.125. The 99s sit on the outer
    // sides and must have no effect.
    EXPECT_NEAR(bump.Evaluate(0.5f), 0.25f, 1e-6f);
}

TEST(AnimationCurve, InfiniteTangentHoldsTheLeftValue) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve outStep{Keyframe(0, 1, 0, inf), Keyframe(1, 3), Keyframe(2, 5)};
    EXPECT_EQ(outStep.Evaluate(0.0f), 1.0f);
    EXPECT_EQ(outStep.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(outStep.Evaluate(1.0f), 3.0f);
    EXPECT_GT(outStep.Evaluate(1.5f), 3.0f);  // the next segment is smooth again

    // An infinite in-tangent on the right key holds the segment just as an infinite out-tangent on
    // the left key does.
    const AnimationCurve inStep{Keyframe(0, 1), Keyframe(1, 3, inf, 0)};
    EXPECT_EQ(inStep.Evaluate(0.5f), 1.0f);
}

TEST(AnimationCurve, KeysStaySortedAndUniqueInTime) {
    AnimationCurve curve;
    EXPECT_EQ(curve.Evaluate(3), 0.0f);
    EXPECT_EQ(curve.AddKey(2, 20), 0);
    EXPECT_EQ(curve.Evaluate(-5), 20.0f);
    EXPECT_EQ(curve.Evaluate(5), 20.0f);
    EXPECT_EQ(curve.AddKey(0, 0), 0);
    EXPECT_EQ(curve.AddKey(1, 10), 1);
    // AddKey returns the index of the new key, or -1 when the time is taken; the existing value 10
    // is kept.
    EXPECT_EQ(curve.AddKey(1, 99), -1);
    ASSERT_EQ(curve.Length(), 3);
    EXPECT_EQ(curve.Keys()[0].time, 0.0f);
    EXPECT_EQ(curve.Keys()[1].value, 10.0f);
    EXPECT_EQ(curve.Keys()[2].time, 2.0f);

    curve.RemoveKey(1);
    EXPECT_EQ(curve.Length(), 2);
    EXPECT_THROW(curve.RemoveKey(2), std::out_of_range);
    EXPECT_THROW(curve.RemoveKey(-1), std::out_of_range);

    const AnimationCurve unsorted{Keyframe(3, 3), Keyframe(1, 1), Keyframe(2, 2)};
    EXPECT_EQ(unsorted.Keys()[0].time, 1.0f);
    EXPECT_EQ(unsorted.Keys()[2].time, 3.0f);
}

TEST(AnimationCurve, FactoriesWithEqualTimesOrConstantValue) {
    const AnimationCurve constant = AnimationCurve::Constant(0, 4, 7);
    for (const float t : {-1.0f, 0.0f, 1.3f, 4.0f, 9.0f}) EXPECT_EQ(constant.Evaluate(t), 7.0f);
    // Equal times collapse to a single key that keeps the first value, avoiding a zero-length
    // segment.
    EXPECT_EQ(AnimationCurve::Linear(1, 2, 1, 5).Length(), 1);
    EXPECT_EQ(AnimationCurve::EaseInOut(1, 2, 1, 5).Evaluate(7), 2.0f);
}
