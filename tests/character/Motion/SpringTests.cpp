#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "character/Motion/RandomSpringForce3D.h"
#include "character/Motion/Spring1D.h"
#include "character/Motion/Spring2D.h"
#include "character/Motion/Spring3D.h"
#include "engine/Math/Random.h"

namespace {

// The integration written out one given sub-step at a time, to check how a frame is split.
struct ReferenceSpring {
    SpringSettings s;
    glm::vec3 target, value{0}, velocity{0}, acceleration{0};
    glm::vec3 Run(const std::vector<float>& steps) {
        for (float t : steps) {
            value += velocity * t + acceleration * t * t * 0.5f;
            glm::vec3 a = (-s.Damping * velocity - s.Stiffness * (value - target)) / s.Mass;
            velocity += (acceleration + a) * t * 0.5f;
            acceleration = a;
        }
        return value;
    }
};

void ExpectNear(glm::vec3 a, glm::vec3 b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

TEST(SpringTest, AFrameIsSplitIntoSubStepsOfAtMostASixtyFirstOfASecond) {
    const float h = Spring3D::MAX_STEP_SIZE;
    struct Case {
        float frame;
        std::vector<float> steps;
    };
    const Case cases[] = {
        {0.016f, {0.016f}},
        {0.1f, {h, h, h, h, h, 0.1f - 5 * h}},
        {0.003f, {0.002f, 0.001f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        Spring3D spring;
        spring.SetTargetValue({1, -2, 3});
        ReferenceSpring reference{SpringSettings::Default(), {1, -2, 3}};
        // Two frames: the second starts from a moving state, where the split matters most.
        ExpectNear(spring.Evaluate(c.frame), reference.Run(c.steps));
        ExpectNear(spring.Evaluate(c.frame), reference.Run(c.steps));
    }
}

TEST(SpringTest, SpeedScalesTheTimeIntegrated) {
    SpringSettings fast = SpringSettings::Default();
    fast.Speed = 2;
    Spring3D doubled(fast), plain;
    doubled.SetTargetValue({1, 0, 0});
    plain.SetTargetValue({1, 0, 0});
    ExpectNear(doubled.Evaluate(0.008f), plain.Evaluate(0.016f));
}

TEST(SpringTest, AFrameOfAMillisecondOrLessRunsNoSubStep) {
    for (float frame : {0.0005f, 0.001f, 0.0f, -0.01f}) {
        SCOPED_TRACE(frame);
        Spring3D spring;
        spring.SetTargetValue({1, 1, 1});
        spring.Evaluate(0.016f);
        const glm::vec3 moved = spring.Evaluate(0.016f);
        // Unchanged, and still awake: the acceleration of a moving spring is not zero.
        EXPECT_EQ(spring.Evaluate(frame), moved);
        EXPECT_FALSE(spring.IsIdle());
    }
}

TEST(SpringTest, ANewTargetWithoutASubStepFallsIdleAgainAtOnce) {
    Spring3D spring;
    spring.SetTargetValue({1, 0, 0});
    EXPECT_EQ(spring.Evaluate(0.0005f), glm::vec3(0));  // no step: the acceleration is still zero
    EXPECT_TRUE(spring.IsIdle());
    EXPECT_EQ(spring.Evaluate(0.016f), glm::vec3(0));
    spring.SetTargetValue({1, 0, 0});
    spring.Evaluate(0.016f);  // the first sub-step from rest only gains speed
    EXPECT_GT(spring.Evaluate(0.016f).x, 0.0f);
}

TEST(SpringTest, ASpringSettledAtAZeroTargetRestsUntilWoken) {
    Spring3D spring;
    spring.SetTargetValue({0.5f, 0, 0});
    for (int i = 0; i < 30; ++i) spring.Evaluate(0.016f);
    spring.SetTargetValue({0, 0, 0});
    int frames = 0;
    while (!spring.IsIdle() && frames < 100000) {
        spring.Evaluate(0.016f);
        ++frames;
    }
    ASSERT_TRUE(spring.IsIdle());
    EXPECT_EQ(spring.Evaluate(0.016f), glm::vec3(0));
    spring.Adjust(SpringSettings::Default());  // new settings wake it, from where it rested
    EXPECT_FALSE(spring.IsIdle());
}

TEST(SpringTest, ResetKeepsTheTargetSoTheSameTargetRestartsFromZero) {
    Spring3D spring;
    spring.SetTargetValue({2, 0, 0});
    spring.Evaluate(0.016f);
    const glm::vec3 second = spring.Evaluate(0.016f);
    spring.Reset();
    EXPECT_TRUE(spring.IsIdle());
    EXPECT_EQ(spring.Evaluate(0.016f), glm::vec3(0));
    EXPECT_EQ(spring.TargetValue(), glm::vec3(2, 0, 0));
    spring.SetTargetValue({2, 0, 0});
    spring.Evaluate(0.016f);
    EXPECT_EQ(spring.Evaluate(0.016f), second);
}

TEST(SpringTest, TheSmallerSpringsRestBelowTheirPrecision) {
    // Far from the target the 1D and 2D springs move as the 3D one does, axis by axis.
    Spring1D one;
    Spring2D two;
    Spring3D three;
    one.SetTargetValue(1.0f);
    two.SetTargetValue(1.0f, -1.0f);
    three.SetTargetValue({1, -1, 0});
    one.Evaluate(0.016f), two.Evaluate(0.016f), three.Evaluate(0.016f);
    const glm::vec3 v = three.Evaluate(0.016f);
    EXPECT_FLOAT_EQ(one.Evaluate(0.016f), v.x);
    EXPECT_EQ(two.Evaluate(0.016f), glm::vec2(v.x, v.y));

    // Close to it they stop once the acceleration is below 0.0005, long before the 3D spring.
    int oneFrames = 0, threeFrames = 0;
    while (!one.IsIdle() && oneFrames < 100000) one.Evaluate(0.016f), ++oneFrames;
    while (!three.IsIdle() && threeFrames < 100000) three.Evaluate(0.016f), ++threeFrames;
    EXPECT_TRUE(one.IsIdle());
    EXPECT_LT(oneFrames, threeFrames);
    EXPECT_EQ(one.Evaluate(0.016f), 0.0f);
}

TEST(SpringTest, SettingsFromAFileCannotHangOrOverflowTheIntegration) {
    SpringSettings wild = SpringSettings::Default();
    wild.Speed = 1e30f;
    Spring3D huge(wild);
    huge.SetTargetValue({1, 0, 0});
    huge.Evaluate(0.016f);  // returns: the sub-steps are bounded
    EXPECT_FALSE(std::isnan(huge.Evaluate(0.016f).x));

    // A frame just over a millisecond makes a step length near zero, and so thousands of sub-steps:
    // bounded too, and the time they leave goes into the last one.
    Spring3D nearZero;
    nearZero.SetTargetValue({1, 0, 0});
    nearZero.Evaluate(0.016f);
    ReferenceSpring reference{SpringSettings::Default(), {1, 0, 0}};
    reference.Run({0.016f});
    ExpectNear(nearZero.Evaluate(0.0010001f), reference.Run({0.0010001f}), 2e-5f);
}

TEST(SpringForceTest, ImpulsesScaleAddAndClampTheirDuration) {
    const SpringForce3D kick({1, 2, 3}, 0.2f);
    EXPECT_EQ((kick * 2).Force, glm::vec3(2, 4, 6));
    EXPECT_EQ((kick * 2).Duration, 0.2f);
    const SpringForce3D sum = kick + SpringForce3D({1, 1, 1}, 0.5f);
    EXPECT_EQ(sum.Force, glm::vec3(2, 3, 4));
    EXPECT_EQ(sum.Duration, 0.2f);
    EXPECT_EQ(SpringForce3D({1, 0, 0}, -1).Duration, 0.0f);
    EXPECT_TRUE(SpringForce3D({1, 0, 0}, 0.009f).IsEmpty());
    EXPECT_FALSE(SpringForce3D({1, 0, 0}, 0.01f).IsEmpty());
    EXPECT_FALSE(SpringForce2D({1, 0}, 0.001f).IsEmpty());
    EXPECT_TRUE(SpringForce2D({1, 0}, 0).IsEmpty());
}

TEST(SpringForceTest, RandomImpulsesDrawPerAxisAndFlipSignsWhenAsked) {
    engine::Random::Seed(7);
    const RandomSpringForce3D fixed(false, {1, 2, 3}, {1, 2, 3}, -0.5f);
    const SpringForce3D exact = fixed;
    EXPECT_EQ(exact.Force, glm::vec3(1, 2, 3));
    EXPECT_EQ(exact.Duration, 0.0f);

    const RandomSpringForce3D signed_(true, {1, 1, 1}, {2, 2, 2}, 0.1f);
    bool negative = false, positive = false;
    for (int i = 0; i < 64; ++i) {
        const SpringForce3D f = signed_;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(std::abs(f.Force[axis]), 1.0f);
            EXPECT_LE(std::abs(f.Force[axis]), 2.0f);
            (f.Force[axis] < 0 ? negative : positive) = true;
        }
    }
    EXPECT_TRUE(negative && positive);
}
