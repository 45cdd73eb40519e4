/*
 * Checks Quat's builders, readers and interpolators against a frame with +X right, +Y up and +Z
 * forward. Most tests rotate a known axis and compare vectors, or compare two rotations by the
 * angle between them. Going through Euler angles and back is judged angle by angle away from the
 * poles, and by the rebuilt rotation near them, where different angles can describe the same turn.
 * Random rotations come from a fixed seed, so a failing one can be reproduced.
 */
#include "engine/Math/Quat.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Math/Mathf.h"
#include "engine/Math/Random.h"

using namespace engine;

namespace {

const Vector3 kRight(1, 0, 0);
const Vector3 kUp(0, 1, 0);
const Vector3 kForward(0, 0, 1);

// Bounds the length of the difference, so the tolerance covers the three components together. The
// check is not fatal, and the calling test carries on after a miss.
void ExpectVectorNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_LT(glm::length(actual - expected), tolerance)
        << "actual (" << actual.x << ", " << actual.y << ", " << actual.z << ") expected (" << expected.x
        << ", " << expected.y << ", " << expected.z << ")";
}

// Measuring the angle makes q and -q count as equal, since both describe the same rotation;
// comparing components would reject such a pair. The tolerance is in degrees.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b, float degrees = 1e-2f) {
    EXPECT_LT(Quat::Angle(a, b), degrees);
}

}  // namespace

TEST(Quat, EulerAxesFollowTheCoordinateConvention) {
    ExpectVectorNear(Quat::Euler(0, 90, 0) * kForward, kRight);  // yaw right
    ExpectVectorNear(Quat::Euler(90, 0, 0) * kForward, -kUp);    // pitch down
    ExpectVectorNear(Quat::Euler(0, 0, 90) * kRight, kUp);       // roll
    ExpectVectorNear(Quat::Euler(Vector3(0, -90, 0)) * kForward, -kRight);
}

TEST(Quat, EulerAppliesRollThenPitchThenYaw) {
    const Quaternion q = Quat::Euler(30, 40, 50);
    // In a quaternion product the rightmost factor acts first, so this reads roll 50, pitch 30,
    // yaw 40.
    const Quaternion expected =
        Quat::AngleAxis(40, kUp) * Quat::AngleAxis(30, kRight) * Quat::AngleAxis(50, kForward);
    ExpectSameRotation(q, expected, 1e-3f);
    // Roll first: the roll axis is still +Z when pitch and yaw act, so forward ignores roll.
    ExpectVectorNear(Quat::Euler(30, 40, 50) * kForward, Quat::Euler(30, 40, 0) * kForward);
}

TEST(Quat, EulerAnglesRoundTripATableOfAngles) {
    // The pitches stay within 90 degrees of level. Beyond that the triple would not come back as
    // written: a pitch of 100 is the same rotation as a pitch of 80 with yaw and roll each turned
    // by 180.
    const Vector3 table[] = {
        {0, 0, 0},  {10, 20, 30}, {45, 180, 270}, {300, 359, 1},  {89, 45, 45},   {271, 100, 200},
        {0, 90, 0}, {30, 0, 179}, {0, 0, 359.5f}, {359.9f, 0, 0}, {60, 300, 120}, {275, 5, 355},
    };
    for (const Vector3& angles : table) {
        const Vector3 back = Quat::EulerAngles(Quat::Euler(angles));
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(back[axis], 0.0f);
            EXPECT_LT(back[axis], 360.0f);
            // DeltaAngle treats 359.999 and 0 as neighbours, which a plain difference would report
            // as almost a full turn apart.
            EXPECT_NEAR(Mathf::DeltaAngle(back[axis], angles[axis]), 0.0f, 2e-3f)
                << "axis " << axis << " of (" << angles.x << ", " << angles.y << ", " << angles.z << ")";
        }
    }
}

TEST(Quat, EulerAnglesReadsOutOfRangeInputBackInRange) {
    const Vector3 back = Quat::EulerAngles(Quat::Euler(-30, -45, 400));
    EXPECT_NEAR(back.x, 330.0f, 1e-3f);
    EXPECT_NEAR(back.y, 315.0f, 1e-3f);
    EXPECT_NEAR(back.z, 40.0f, 1e-3f);
    EXPECT_EQ(Quat::EulerAngles(Quat::Identity()), Vector3(0.0f));
    // Negative zero compares equal to 0, so only the sign bit shows whether it leaked out.
    EXPECT_FALSE(std::signbit(Quat::EulerAngles(Quat::Euler(0, -1e-9f, 0)).y));
}

TEST(Quat, EulerAnglesAtThePolesFoldsRollIntoYaw) {
    // Looking straight down, yaw and roll turn about the same axis: only yaw - roll matters.
    const Vector3 down = Quat::EulerAngles(Quat::Euler(90, 30, 20));
    EXPECT_NEAR(down.x, 90.0f, 1e-4f);
    EXPECT_NEAR(down.y, 10.0f, 1e-3f);
    EXPECT_EQ(down.z, 0.0f);
    // Straight up, yaw + roll.
    const Vector3 up = Quat::EulerAngles(Quat::Euler(-90, 30, 20));
    EXPECT_NEAR(up.x, 270.0f, 1e-4f);
    EXPECT_NEAR(up.y, 50.0f, 1e-3f);
    EXPECT_EQ(up.z, 0.0f);
    // Folding loses how the turn was split between yaw and roll, yet the rotation itself must
    // survive: yaw 50 with roll 0 equals yaw 30 with roll 20 here.
    ExpectSameRotation(Quat::Euler(up), Quat::Euler(-90, 30, 20));
}

TEST(Quat, EulerAnglesRebuildsAnyRotationIncludingNearThePoles) {
    Random::Seed(7);
    for (int i = 0; i < 2000; ++i) {
        const Quaternion q = Random::RotationUniform();
        ExpectSameRotation(Quat::Euler(Quat::EulerAngles(q)), q);
    }
    // These pitches lie close to both poles, and 90.0001 lies just past one, so the angles read
    // back may differ from those put in. Comparing rotations allows for that.
    for (const float pitch : {89.9f, 89.999f, 89.9999f, 90.0001f, -89.9999f, -89.99f}) {
        const Quaternion q = Quat::Euler(pitch, 123.0f, 77.0f);
        ExpectSameRotation(Quat::Euler(Quat::EulerAngles(q)), q);
    }
}

TEST(Quat, LookRotationAimsForwardAndKeepsUpClose) {
    ExpectSameRotation(Quat::LookRotation(kForward), Quat::Identity());
    ExpectSameRotation(Quat::LookRotation(kRight), Quat::Euler(0, 90, 0));
    ExpectSameRotation(Quat::LookRotation(Vector3(0, -1, 1)), Quat::Euler(45, 0, 0));

    const Vector3 forward = glm::normalize(Vector3(1, 2, -3));
    const Vector3 up = glm::normalize(Vector3(0.3f, 1, 0.2f));
    // The forward vector is passed at length 4 to show that its length does not matter.
    const Quaternion q = Quat::LookRotation(forward * 4.0f, up);
    ExpectVectorNear(q * kForward, forward);
    const Vector3 rotatedUp = q * kUp;
    EXPECT_NEAR(glm::dot(rotatedUp, forward), 0.0f, 1e-5f);
    EXPECT_GT(glm::dot(rotatedUp, up), 0.0f);
    // Up stays in the plane spanned by forward and the requested up.
    EXPECT_NEAR(glm::dot(rotatedUp, glm::cross(forward, up)), 0.0f, 1e-5f);
}

TEST(Quat, LookRotationSurvivesParallelUpAndZeroForward) {
    // Forward runs along the default up axis here, so their cross product is zero and gives no
    // right axis. A usable rotation must still come out, for both directions.
    for (const Vector3& forward : {kUp, -kUp * 3.0f}) {
        const Quaternion q = Quat::LookRotation(forward);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        ExpectVectorNear(q * kForward, glm::normalize(forward));
    }
    ExpectVectorNear(Quat::LookRotation(kRight, kRight) * kForward, kRight);
    EXPECT_EQ(Quat::LookRotation(Vector3(0.0f)), Quat::Identity());
}

TEST(Quat, FromToRotationHandlesOppositeAndParallelVectors) {
    // Exactly opposite vectors have a zero cross product, so a turning axis has to be chosen. The
    // pair ending in (1e-4, 0, -1) is nearly opposite: an axis exists but is tiny, which magnifies
    // rounding.
    const Vector3 pairs[][2] = {
        {kForward, -kForward}, {kUp, -kUp},
        {kRight, -kRight},     {Vector3(1, 2, 3), Vector3(-2, -4, -6)},
        {kForward, kRight},    {kForward, Vector3(1e-4f, 0, -1)},
        {kUp, kUp * 2.0f},     {Vector3(1, 2, 3), Vector3(-3, 0, 1)},
    };
    for (const auto& pair : pairs) {
        const Quaternion q = Quat::FromToRotation(pair[0], pair[1]);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        ExpectVectorNear(q * glm::normalize(pair[0]), glm::normalize(pair[1]), 1e-4f);
    }
    // Turning round from forward is a yaw, not a flip onto the back.
    ExpectVectorNear(Quat::FromToRotation(kForward, -kForward) * kUp, kUp);
    EXPECT_EQ(Quat::FromToRotation(Vector3(0.0f), kUp), Quat::Identity());
}

TEST(Quat, InterpolationClampsAndTakesTheShortWay) {
    const Quaternion a = Quat::Euler(0, 10, 0);
    const Quaternion b = Quat::Euler(0, 350, 0);
    ExpectSameRotation(Quat::Slerp(a, b, 0.5f), Quat::Identity());
    // Negating b leaves its rotation unchanged but flips the sign of the dot product. Without a
    // sign correction the blend would take the long way round.
    ExpectSameRotation(Quat::Slerp(a, -b, 0.5f), Quat::Identity());
    ExpectSameRotation(Quat::Lerp(a, b, 0.5f), Quat::Identity());
    ExpectSameRotation(Quat::Slerp(a, b, 2.0f), b);
    ExpectSameRotation(Quat::Lerp(a, b, -1.0f), a);
    // From yaw 10 the short way to 350 is -20 degrees; doubled, that ends at -30, which is 330.
    ExpectSameRotation(Quat::SlerpUnclamped(a, b, 2.0f), Quat::Euler(0, 330, 0));
    ExpectSameRotation(Quat::Slerp(Quat::Identity(), Quat::Euler(0, 90, 0), 0.25f), Quat::Euler(0, 22.5f, 0));
}

TEST(Quat, AngleInverseAndRotateTowards) {
    const Quaternion a = Quat::Euler(10, 20, 30);
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::Euler(0, 90, 0)), 90.0f, 1e-3f);
    EXPECT_NEAR(Quat::Angle(a, -a), 0.0f, 1e-3f);
    // The cosine of half this angle rounds to 1 in a float, so an arc cosine would report 0 and
    // miss the expected 0.01.
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::AngleAxis(0.01f, kUp)), 0.01f, 1e-4f);
    ExpectSameRotation(Quat::Inverse(a) * a, Quat::Identity());
    EXPECT_NEAR(Quat::Dot(a, a), 1.0f, 1e-6f);
    EXPECT_EQ(Quat::AngleAxis(45, Vector3(0.0f)), Quat::Identity());

    const Quaternion target = Quat::Euler(0, 90, 0);
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::RotateTowards(Quat::Identity(), target, 30)), 30.0f,
                1e-3f);
    // The allowed 300 degrees exceed the 90 that remain, so the turn stops at the target.
    ExpectSameRotation(Quat::RotateTowards(Quat::Identity(), target, 300), target);
}
