/*
 * Pins down the numeric helpers: random ranges, jitter, rounding, a rotated box test and a few
 * small formulas. No scene is needed, but the random helpers draw from one shared generator, so
 * those tests seed it first. They then either check limits over many draws or replay a seed to
 * predict exact values.
 */
#include "foundation/Utilities/MathExtensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <stdexcept>

#include "engine/Math/Quat.h"
#include "engine/Math/Random.h"

using engine::Bounds;
using engine::Random;
using engine::Vector3;

TEST(MathExtensions, GetRandomFromIntRangeIncludesBothEnds) {
    Random::Seed(21);
    std::set<int> seen;
    // With three possible values and 500 draws, missing one is practically impossible, and the
    // fixed seed makes the outcome repeatable.
    for (int i = 0; i < 500; ++i) seen.insert(MathExtensions::GetRandomFromRange(engine::Vector2Int(2, 4)));
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    EXPECT_EQ(MathExtensions::GetRandomFromRange(engine::Vector2Int(6, 6)), 6);

    for (int i = 0; i < 100; ++i) {
        const float v = MathExtensions::GetRandomFromRange(engine::Vector2(-1.5f, 0.5f));
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 0.5f);
    }
}

TEST(MathExtensions, VectorJitterShrinksPositiveAndGrowsNegativeComponents) {
    Random::Seed(22);
    const Vector3 v(4.0f, -4.0f, 0.0f);
    EXPECT_EQ(MathExtensions::Jitter(v, 0, 0, 0), v);
    bool moved = false;
    for (int i = 0; i < 200; ++i) {
        const Vector3 j = MathExtensions::Jitter(v, 0.25f, 0.25f, 0.25f);
        // c * (1 - 2r) for r in [0, 0.25]: positive ones shrink to no less than half.
        ASSERT_LE(j.x, 4.0f);
        ASSERT_GE(j.x, 2.0f);
        // A negative component moves away from zero: with r at 0.25, -4 drops by 2 to -6, just as
        // 4 drops by 2 to 2.
        ASSERT_LE(j.y, -4.0f);
        ASSERT_GE(j.y, -6.0f);
        ASSERT_EQ(j.z, 0.0f);
        // Without this flag, a Jitter that returned its input unchanged would pass every limit
        // above.
        moved = moved || j.x < 3.9f;
    }
    EXPECT_TRUE(moved);
}

TEST(MathExtensions, JitterDrawsXThenYThenZ) {
    Random::Seed(23);
    const float rx = Random::Range(0.0f, 0.1f);
    const float ry = Random::Range(0.0f, 0.2f);
    const float rz = Random::Range(0.0f, 0.3f);
    // The same seed replays the same three draws inside Jitter. The three amounts differ, so
    // drawing the axes in another order would give other results.
    Random::Seed(23);
    const Vector3 j = MathExtensions::Jitter(Vector3(1, 1, 1), 0.1f, 0.2f, 0.3f);
    EXPECT_FLOAT_EQ(j.x, 1 - 2 * rx);
    EXPECT_FLOAT_EQ(j.y, 1 - 2 * ry);
    EXPECT_FLOAT_EQ(j.z, 1 - 2 * rz);

    Random::Seed(24);
    for (int i = 0; i < 100; ++i) {
        // The scalar overload takes an absolute amount: 10 with 0.5 stays within 9.5 and 10.5,
        // where a fraction would allow 5 to 15.
        const float v = MathExtensions::Jitter(10.0f, 0.5f);
        ASSERT_GE(v, 9.5f);
        ASSERT_LE(v, 10.5f);
    }
}

TEST(MathExtensions, RoundHalvesToEvenAndClearsNegativeZero) {
    EXPECT_EQ(MathExtensions::Round(Vector3(0.2f, 1.5f, 2.5f), 0), Vector3(0, 2, 2));
    EXPECT_EQ(MathExtensions::Round(Vector3(-1.5f, -2.5f, 3.49f), 0), Vector3(-2, -2, 3));
    // 0.125 is exact in binary, so it is a true tie at two digits and goes to the even 0.12.
    EXPECT_EQ(MathExtensions::Round(Vector3(0.125f, 1.23456f, -7.891f), 2), Vector3(0.12f, 1.23f, -7.89f));

    const Vector3 zeroed = MathExtensions::Round(Vector3(-0.0001f, -0.4f, -0.0f), 0);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(zeroed[axis], 0.0f);
        // Negative zero compares equal to zero, so the check above cannot see the sign and the bit
        // is tested separately.
        EXPECT_FALSE(std::signbit(zeroed[axis])) << axis;
    }
    EXPECT_FALSE(std::signbit(MathExtensions::Round(Vector3(-0.0001f), 3).x));

    EXPECT_THROW(MathExtensions::Round(Vector3(1.0f), -1), std::out_of_range);
    EXPECT_THROW(MathExtensions::Round(Vector3(1.0f), 16), std::out_of_range);
}

TEST(MathExtensions, PointInsideRotatedBounds) {
    // A 2 x 1 x 1 box centred at (2, 0, 0), its long axis turned from X onto -Z by a quarter yaw.
    const Bounds box(Vector3(2, 0, 0), Vector3(2, 1, 1));
    // Turned, the box spans x 1.5 to 2.5 and z -1 to 1. The point at x 2.9 lies inside the
    // unturned box alone, which proves that the rotation is applied.
    const engine::Quaternion quarter = engine::Quat::Euler(0, 90, 0);
    // Point and centre turn together, so where the turn is made does not matter.
    for (const Vector3& origin : {Vector3(0.0f), box.center, Vector3(5, -3, 7)}) {
        SCOPED_TRACE(origin.x);
        EXPECT_TRUE(MathExtensions::IsPointInsideRotatedBounds(box, quarter, origin, Vector3(2, 0, 0.9f)));
        EXPECT_TRUE(
            MathExtensions::IsPointInsideRotatedBounds(box, quarter, origin, Vector3(2.4f, 0.4f, -0.9f)));
        EXPECT_FALSE(MathExtensions::IsPointInsideRotatedBounds(box, quarter, origin, Vector3(2.9f, 0, 0)));
        EXPECT_FALSE(MathExtensions::IsPointInsideRotatedBounds(box, quarter, origin, Vector3(2, 0, 1.1f)));
        EXPECT_FALSE(MathExtensions::IsPointInsideRotatedBounds(box, quarter, origin, Vector3(2, 0.6f, 0)));
    }

    // No rotation: the faces themselves count as inside.
    const engine::Quaternion none = engine::Quat::Identity();
    EXPECT_TRUE(
        MathExtensions::IsPointInsideRotatedBounds(box, none, Vector3(0.0f), Vector3(3, 0.5f, -0.5f)));
    EXPECT_TRUE(MathExtensions::IsPointInsideRotatedBounds(box, none, Vector3(0.0f), Vector3(2.9f, 0, 0)));
}

TEST(MathExtensions, SmallFormulas) {
    EXPECT_FLOAT_EQ(MathExtensions::Normalize(15, 10, 30), 0.25f);
    EXPECT_FLOAT_EQ(MathExtensions::ReverseNormalize(0.25f, 10, 30), 15.0f);
    // Values outside the range are not clamped: (5 - 10) / (30 - 10) is -0.25.
    EXPECT_FLOAT_EQ(MathExtensions::Normalize(5, 10, 30), -0.25f);
    EXPECT_EQ(MathExtensions::GetHorizontal(Vector3(1, 2, 3)), Vector3(1, 0, 3));

    Random::Seed(25);
    // The box has no height, so every random point must have y exactly 2.
    const Bounds box(Vector3(1, 2, 3), Vector3(2, 0, 6));
    for (int i = 0; i < 100; ++i) {
        const Vector3 p = MathExtensions::GetRandomPoint(box);
        ASSERT_TRUE(box.Contains(p));
        ASSERT_EQ(p.y, 2.0f);
    }
}
