/*
 * Checks that Random repeats itself for a given seed and that its draws keep to their ranges and
 * shapes. The generator is shared static state, so each test seeds it before drawing and does not
 * depend on the tests run earlier. Spread is judged by extremes, means or the set of values seen
 * over many draws.
 */
#include "engine/Math/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

using namespace engine;

TEST(Random, SameSeedRepeatsTheSequence) {
    // Float, integer and sphere draws are interleaved, so reseeding must reset the state behind
    // all three kinds.
    auto draw = [] {
        std::vector<float> values;
        for (int i = 0; i < 50; ++i) {
            values.push_back(Random::Value());
            values.push_back(static_cast<float>(Random::Range(0, 1000)));
            values.push_back(Random::OnUnitSphere().x);
        }
        return values;
    };
    Random::Seed(42);
    const std::vector<float> first = draw();
    Random::Seed(42);
    EXPECT_EQ(draw(), first);
    Random::Seed(43);
    EXPECT_NE(draw(), first);
}

TEST(Random, FloatDrawsSpanTheWholeClosedRange) {
    Random::Seed(1);
    float low = 10.0f;
    float high = -10.0f;
    float sum = 0.0f;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        const float v = Random::Range(2.0f, 5.0f);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 5.0f);
        low = std::min(low, v);
        high = std::max(high, v);
        sum += v;
    }
    // With 20000 draws over a span of 3, neighbouring values lie about 0.00015 apart on average,
    // so coming within 0.001 of both ends is a modest demand.
    EXPECT_LT(low, 2.001f);
    EXPECT_GT(high, 4.999f);
    EXPECT_NEAR(sum / kDraws, 3.5f, 0.05f);

    for (int i = 0; i < 1000; ++i) {
        // Reversed ends are accepted and cover the same interval.
        const float v = Random::Range(1.0f, -1.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
    }
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

TEST(Random, IntegerDrawsExcludeTheUpperEnd) {
    Random::Seed(2);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(3, 7));
    // Comparing whole sets demands that 3 to 6 each turn up and that 7 does not.
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));

    seen.clear();
    for (int i = 0; i < 200; ++i) seen.insert(Random::Range(-2, 0));
    EXPECT_EQ(seen, (std::set<int>{-2, -1}));

    EXPECT_EQ(Random::Range(5, 6), 5);
    // An empty or reversed integer range yields the first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    // The full int span must not overflow.
    for (int i = 0; i < 100; ++i) EXPECT_LT(Random::Range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(Random, GeometricDrawsStayInTheirShapes) {
    Random::Seed(3);
    Vector3 sphereSum(0.0f);
    Vector3 rotatedSum(0.0f);
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) {
        ASSERT_LE(glm::length(Random::InsideUnitSphere()), 1.0f + 1e-6f);
        ASSERT_LE(glm::length(Random::InsideUnitCircle()), 1.0f + 1e-6f);
        const Vector3 on = Random::OnUnitSphere();
        ASSERT_NEAR(glm::length(on), 1.0f, 1e-5f);
        sphereSum += on;
        const Quaternion q = Random::RotationUniform();
        ASSERT_NEAR(glm::length(q), 1.0f, 1e-5f);
        // Turning one fixed axis by each rotation gives a direction, so uniform rotations can be
        // judged by the same mean as sphere points.
        rotatedSum += q * Vector3(0, 0, 1);
    }
    // Uniform on the sphere: the mean direction is close to zero.
    EXPECT_LT(glm::length(sphereSum) / kDraws, 0.05f);
    EXPECT_LT(glm::length(rotatedSum) / kDraws, 0.05f);
}
