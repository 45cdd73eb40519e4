/*
 * Pins the scalar, angle, smoothing and vector helpers of Mathf to worked values. The DeltaAngle,
 * Repeat and PingPong tests push tables of cases through one loop, while most others assert single
 * calls. Results that pick up rounding are compared within a tolerance, and exact equality is kept
 * for values expected to come out exactly. The SmoothDamp tests carry state: position and velocity
 * from one call feed the next, so their frames must run in order.
 */
#include "engine/Math/Mathf.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace engine;

namespace {

// The meaning of the inputs depends on the table: start and end angle for DeltaAngle, value and
// length for Repeat and PingPong.
struct AngleCase {
    float a;
    float b;
    float expected;
};

}  // namespace

TEST(Mathf, DeltaAngleIsShortestSignedTurnInHalfOpenRange) {
    // The range is open at -180 and closed at 180, so a half turn reads +180 both ways: 180 to 0
    // has a raw difference of -180 and still expects 180. For 0 to 540, one whole turn comes off
    // first.
    const AngleCase cases[] = {
        {0, 90, 90},    {0, 270, -90}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180},     {180, 0, 180},
        {0, -180, 180}, {0, 540, 180}, {720, 0, 0},   {-90, 90, 180}, {45, 45.5f, 0.5f},
    };
    for (const AngleCase& c : cases) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.expected, 1e-4f) << c.a << " -> " << c.b;
    }
}

TEST(Mathf, RepeatWrapsIntoHalfOpenRange) {
    // Negative input wraps upwards, unlike std::fmod, which keeps the sign: -10 over 360 expects
    // 350, not -10.
    const AngleCase cases[] = {
        {370, 360, 10}, {-10, 360, 350}, {720, 360, 0}, {2.5f, 1, 0.5f}, {-0.25f, 1, 0.75f}};
    for (const AngleCase& c : cases) EXPECT_NEAR(Mathf::Repeat(c.a, c.b), c.expected, 1e-4f) << c.a;

    // A tiny negative value rounds onto `length` itself; it must come back as 0, not 360.
    const float wrapped = Mathf::Repeat(-1e-6f, 360.0f);
    EXPECT_GE(wrapped, 0.0f);
    EXPECT_LT(wrapped, 360.0f);
    EXPECT_LT(Mathf::DeltaAngle(1e-6f, 0.0f), 180.0f);

    EXPECT_THROW(Mathf::Repeat(1, 0), std::invalid_argument);
    EXPECT_THROW(Mathf::Repeat(1, -2), std::invalid_argument);
}

TEST(Mathf, PingPongBouncesBetweenZeroAndLength) {
    // The pattern repeats after twice the length. With length 2, 3 folds back to 1, 5.5 wraps to
    // 1.5, and -1 wraps to 3 and then folds to 1.
    const AngleCase cases[] = {{0, 2, 0}, {1, 2, 1},       {2, 2, 2}, {3, 2, 1},
                               {4, 2, 0}, {5.5f, 2, 1.5f}, {-1, 2, 1}};
    for (const AngleCase& c : cases) EXPECT_NEAR(Mathf::PingPong(c.a, c.b), c.expected, 1e-5f) << c.a;
    // A zero length is accepted here and gives 0, whereas Repeat throws on it.
    EXPECT_EQ(Mathf::PingPong(3, 0), 0.0f);
    EXPECT_THROW(Mathf::PingPong(1, -1), std::invalid_argument);
}

TEST(Mathf, AngleHelpersTakeTheShortWayRound) {
    // The result is not wrapped: 350 plus half of the +20 turn is 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    // The factor 2 is clamped to 1, so the whole -20 turn is applied and 10 becomes -10; unclamped
    // it would be -30.
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 2.0f), -10.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 50), 10.0f, 1e-4f);
}

TEST(Mathf, ScalarBasics) {
    EXPECT_EQ(Mathf::Epsilon, 1.401298e-45f);
    // Equal ends would divide by zero, so the result is defined as 0.
    EXPECT_EQ(Mathf::InverseLerp(3, 3, 7), 0.0f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    // The raw fraction is (5 - 4) / (2 - 4) = -0.5, which clamps to 0.
    EXPECT_EQ(Mathf::InverseLerp(4, 2, 5), 0.0f);
    EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15.0f);
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.5f), -1.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 2.0f), 10.0f);
    // The curve is t * t * (3 - 2t): 0.0625 * 2.5 = 0.15625.
    EXPECT_NEAR(Mathf::SmoothStep(0, 1, 0.25f), 0.15625f, 1e-6f);
}

TEST(Mathf, ApproximatelyIsRelativeWithFloorNearZero) {
    // A gap of 5e-7 passes at 1 and a gap of 0.5 passes at 1e6, the same ratio. Near zero a ratio
    // is useless, so a tiny absolute floor takes over.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, -0.0f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon * 7.0f));
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    // The coarsest step, 0.5 s, is longer than the 0.3 s smooth time, where a plain integrator
    // would be most likely to overshoot. The frame count covers five seconds at whichever step is
    // used.
    for (const float dt : {1.0f / 144.0f, 1.0f / 30.0f, 0.5f}) {
        float position = 0.0f;
        float velocity = 0.0f;
        float previous = position;
        for (int frame = 0; frame < static_cast<int>(5.0f / dt); ++frame) {
            position = Mathf::SmoothDamp(position, 10.0f, velocity, 0.3f, dt);
            ASSERT_LE(position, 10.0f) << "dt " << dt << " frame " << frame;
            ASSERT_GE(position, previous) << "dt " << dt << " frame " << frame;
            previous = position;
        }
        EXPECT_NEAR(position, 10.0f, 1e-3f) << "dt " << dt;
        EXPECT_NEAR(velocity, 0.0f, 1e-2f) << "dt " << dt;
    }
}

TEST(Mathf, SmoothDampHonoursMaxSpeedZeroTimeAndTinySmoothTime) {
    float position = 0.0f;
    float velocity = 0.0f;
    // Thirty frames of 1/60 s make half a second, so a cap of 2 units per second allows at most 1
    // unit of travel.
    for (int frame = 0; frame < 30; ++frame)
        position = Mathf::SmoothDamp(position, 100.0f, velocity, 0.5f, 1 / 60.0f, 2.0f);
    EXPECT_LE(position, 2.0f * 0.5f + 1e-3f);
    EXPECT_GT(position, 0.0f);

    float still = 0.0f;
    // With no time elapsed, deriving a velocity would divide by zero; position and velocity must
    // both come back unchanged.
    EXPECT_EQ(Mathf::SmoothDamp(3.0f, 10.0f, still, 0.3f, 0.0f), 3.0f);
    EXPECT_EQ(still, 0.0f);

    float fast = 0.0f;
    EXPECT_NEAR(Mathf::SmoothDamp(0.0f, 5.0f, fast, 0.0f, 1 / 60.0f), 5.0f, 1e-3f);
}

TEST(Mathf, VectorSmoothDampConvergesWithoutOvershoot) {
    const Vector3 target(3, -4, 12);
    Vector3 position(0.0f);
    Vector3 velocity(0.0f);
    for (int frame = 0; frame < 600; ++frame) {
        position = Mathf::SmoothDamp(position, target, velocity, 0.25f, 1 / 60.0f);
        // Never past the target along the line of approach.
        ASSERT_LE(glm::dot(position - target, target), 1e-3f) << frame;
    }
    EXPECT_LT(glm::length(position - target), 1e-3f);
}

TEST(Mathf, VectorHelpers) {
    const Vector3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    EXPECT_NEAR(Mathf::Angle(z, x), 90.0f, 1e-4f);
    EXPECT_NEAR(Mathf::Angle(z, -z), 180.0f, 1e-4f);
    EXPECT_EQ(Mathf::Angle(z, Vector3(0.0f)), 0.0f);
    // At 1e-4 radians the cosine differs from 1 by about 5e-9, which a float cannot hold. An arc
    // cosine of the dot product would return 0 and fail here.
    EXPECT_NEAR(Mathf::Angle(z, Vector3(0, 1e-4f, 1)), 1e-4f * Mathf::Rad2Deg, 1e-6f);
    // +Z to +X is a positive turn about +Y (the yaw direction).
    EXPECT_NEAR(Mathf::SignedAngle(z, x, y), 90.0f, 1e-4f);
    EXPECT_NEAR(Mathf::SignedAngle(x, z, y), -90.0f, 1e-4f);

    const Vector3 v(2, 3, 4);
    EXPECT_EQ(Mathf::ProjectOnPlane(v, Vector3(0, 5, 0)), Vector3(2, 0, 4));
    // A zero normal removes nothing and Project onto zero gives zero, so the two parts still add
    // up to v.
    EXPECT_EQ(Mathf::ProjectOnPlane(v, Vector3(0.0f)), v);
    EXPECT_EQ(Mathf::Project(v, Vector3(0, 5, 0)), Vector3(0, 3, 0));
    EXPECT_EQ(Mathf::Project(v, Vector3(0.0f)), Vector3(0.0f));
    EXPECT_EQ(Mathf::Reflect(Vector3(1, -1, 0), y), Vector3(1, 1, 0));
    EXPECT_NEAR(glm::length(Mathf::ClampMagnitude(v, 1.0f)), 1.0f, 1e-6f);
    EXPECT_EQ(Mathf::ClampMagnitude(v, 10.0f), v);
    EXPECT_EQ(Mathf::MoveTowards(Vector3(0.0f), Vector3(0, 0, 10), 4.0f), Vector3(0, 0, 4));
    EXPECT_EQ(Mathf::MoveTowards(Vector3(0.0f), Vector3(0, 0, 10), 40.0f), Vector3(0, 0, 10));
    EXPECT_EQ(Mathf::Distance(Vector3(1, 1, 1), Vector3(4, 5, 1)), 5.0f);
}
