/*
 * Samples Noise::Perlin on grids to check its lattice value, range, spread, slope and
 * repeatability.
 */
#include "engine/Math/Noise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine;

TEST(Noise, PerlinIsHalfOnTheLattice) {
    // Gradient noise is zero at whole-number points, and mapping it to 0..1 turns that into 0.5.
    // The grid includes negative coordinates.
    for (int x = -3; x <= 300; x += 7) {
        for (int y = -5; y <= 5; ++y)
            EXPECT_EQ(Noise::Perlin(static_cast<float>(x), static_cast<float>(y)), 0.5f);
    }
}

TEST(Noise, PerlinStaysInRangeAndVaries) {
    float low = 1.0f;
    float high = 0.0f;
    double sum = 0.0;
    // Over a hundred thousand samples are added up, so doubles keep the rounding error out of the
    // mean and deviation.
    double sumSquares = 0.0;
    int count = 0;
    for (float x = -20.0f; x < 20.0f; x += 0.037f) {
        for (float y = -3.0f; y < 3.0f; y += 0.053f) {
            const float v = Noise::Perlin(x, y);
            ASSERT_GE(v, 0.0f) << x << ", " << y;
            ASSERT_LE(v, 1.0f) << x << ", " << y;
            low = std::min(low, v);
            high = std::max(high, v);
            sum += v;
            sumSquares += double(v) * v;
            ++count;
        }
    }
    const double mean = sum / count;
    EXPECT_NEAR(mean, 0.5, 0.03);
    // The deviation is the root of the mean square less the squared mean; it rejects noise that
    // hovers around 0.5.
    EXPECT_GT(std::sqrt(sumSquares / count - mean * mean), 0.05);
    EXPECT_LT(low, 0.2f);
    EXPECT_GT(high, 0.8f);
}

TEST(Noise, PerlinIsContinuousAndDeterministic) {
    constexpr float h = 1e-3f;
    float steepest = 0.0f;
    for (float x = -4.0f; x < 4.0f; x += 0.0173f) {
        for (float y = -4.0f; y < 4.0f; y += 0.31f) {
            const float v = Noise::Perlin(x, y);
            ASSERT_EQ(v, Noise::Perlin(x, y));
            steepest = std::max({steepest, std::abs(Noise::Perlin(x + h, y) - v) / h,
                                 std::abs(Noise::Perlin(x, y + h) - v) / h});
        }
    }
    // Bounded slope everywhere, including across cell borders.
    EXPECT_LT(steepest, 3.0f);
    // A constant function would pass the upper bound, so some slope is required too.
    EXPECT_GT(steepest, 0.1f);
}
