/*
 * Plays impulses and curves on an additive force motion and checks the targets its position and
 * rotation springs are given, not where the springs have got to. The fixture builds a new rig for
 * each test, puts the mixer in Frame mode and steps once. A test then makes its requests, advances
 * time and reads the target, so what is compared is the sum of whatever is active at that moment.
 * Spring settings and refused requests are checked without a step, because they take effect during
 * the call itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "character/Motion/AdditiveForceMotion.h"
#include "engine/Core/Time.h"
#include "tests/character/Motion/MotionRig.h"
#include "tests/support/EngineTest.h"

using engine::AnimationCurve;
using engine::SceneObject;
using motion_testing::Head;

namespace {

void ExpectNear(glm::vec3 a, glm::vec3 b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

class AdditiveForceMotionTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // The callback runs while the rig is being built and is the only place motion is set, so
        // it must capture by reference.
        head = Head::Make(true, false, [&](SceneObject& o) { motion = o.AddComponent<AdditiveForceMotion>(); });
        head.mixer->SetMixMode(MotionMixer::MixMode::Frame);
        Step();
    }

    Head head;
    AdditiveForceMotion* motion = nullptr;
};

TEST_F(AdditiveForceMotionTest, AnImpulseHoldsItsScaledTargetForItsDurationThenLetsGo) {
    struct Case {
        bool position;
        glm::vec3 held;  // per unit of force at a final multiplier of 1
    };
    // Both cases share one motion, so the second relies on the first having settled completely.
    for (const Case& c : {Case{true, {0, 0.02f, 0}}, Case{false, {0, 1, 0}}}) {
        SCOPED_TRACE(c.position ? "position" : "rotation");
        motion->SetMotionMultiplier(2.0f);
        const SpringForce3D force({0, 1, 0}, 0.2f);
        if (c.position)
            motion->AddPositionForce(force, 1.5f, SpringType::SlowSpring);
        else
            motion->AddRotationForce(force, 1.5f, SpringType::SlowSpring);
        const Spring3D& spring = c.position ? motion->PositionSpring : motion->RotationSpring;
        Step();
        // The multipliers combine as 1.5 x 2 = 3, giving 0.06 for position and 3 for rotation.
        ExpectNear(spring.TargetValue(), c.held * 3.0f);
        Simulate(0.15f);
        ExpectNear(spring.TargetValue(), c.held * 3.0f);
        // The impulse lasts 0.2 s. It is still held after the step and 0.15 s, and another 0.1 s
        // takes it past its end.
        Simulate(0.1f);
        ExpectNear(spring.TargetValue(), glm::vec3(0));
        // Once nothing is held and the springs have settled the motion stops working.
        EXPECT_TRUE(motion->RequiresUpdate());
        Simulate(30.0f);
        EXPECT_FALSE(motion->RequiresUpdate());
    }
}

TEST_F(AdditiveForceMotionTest, ImpulsesOnOneSideAddUp) {
    motion->AddRotationForce(SpringForce3D({1, 0, 0}, 0.1f), 1.0f, SpringType::SlowSpring);
    motion->AddRotationForce(SpringForce3D({0, 2, 0}, 0.3f), 1.0f, SpringType::SlowSpring);
    Step();
    ExpectNear(motion->RotationSpring.TargetValue(), {1, 2, 0});
    Simulate(0.15f);
    // After 0.15 s the 0.1 s impulse has ended and the 0.3 s one has not, so only its share of the
    // sum is left.
    ExpectNear(motion->RotationSpring.TargetValue(), {0, 2, 0});
}

TEST_F(AdditiveForceMotionTest, RequestsThatWouldDoNothingAreDropped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const AnimCurves3D keyless(1.0f, AnimationCurve(), AnimationCurve(), AnimationCurve());
    motion->AddPositionForce(SpringForce3D({0, 1, 0}, 0.005f), 1.0f, SpringType::SlowSpring);
    motion->AddRotationForce(SpringForce3D({0, 1, 0}, 0.2f), nan, SpringType::SlowSpring);
    // Finite, but a spring chasing it would overflow.
    motion->AddRotationForce(SpringForce3D({1e30f, 0, 0}, 0.2f), 1.0f, SpringType::SlowSpring);
    motion->AddPositionCurve(keyless, SpringType::SlowSpring);
    EXPECT_FALSE(motion->RequiresUpdate());

    // A curve is checked as it plays: one far too strong drops its side instead of throwing the view away.
    motion->AddRotationForce(SpringForce3D({1, 0, 0}, 1.0f), 1.0f, SpringType::SlowSpring);
    motion->AddRotationCurve(AnimCurves3D(1e30f, AnimationCurve::Constant(0, 1, 1), AnimationCurve(), AnimationCurve()),
                             SpringType::SlowSpring);
    Step(2);
    ExpectNear(motion->PositionSpring.TargetValue(), glm::vec3(0));
    // The plain impulse on this side lasts 1 s and would still be giving 1 on x, so a zero target
    // shows that it was dropped together with the curve.
    ExpectNear(motion->RotationSpring.TargetValue(), glm::vec3(0));
    EXPECT_TRUE(std::isfinite(motion->GetPosition(FRAME).x));
    EXPECT_TRUE(std::isfinite(glm::eulerAngles(motion->GetRotation(FRAME)).x));
}

TEST_F(AdditiveForceMotionTest, ACurveIsFollowedFromWhenItWasAddedUntilItEnds) {
    const AnimCurves3D kick(2.0f, AnimationCurve::Linear(0, 0, 0.5f, 1), AnimationCurve::Constant(0, 0.5f, -1),
                            AnimationCurve::Constant(0, 0.5f, 0));
    // Curve time counts from the request, so the clock is read just before it.
    const float start = engine::Time::GameTime();
    motion->AddRotationCurve(kick, SpringType::SlowSpring);
    Simulate(0.25f);
    const float elapsed = engine::Time::GameTime() - start;
    // Elapsed time is measured because simulation advances in whole steps. At 0.25 s, x is 2 x
    // 0.25 / 0.5 = 1, while y stays at 2 x -1 = -2.
    ExpectNear(motion->RotationSpring.TargetValue(), {2.0f * elapsed / 0.5f, -2, 0}, 1e-4f);
    Simulate(0.3f);
    ExpectNear(motion->RotationSpring.TargetValue(), glm::vec3(0));
}

TEST_F(AdditiveForceMotionTest, EachRequestPutsItsSideOnTheSpringItAsksFor) {
    const SpringSettings slowRotation{15, 95, 1, 1}, fast{12, 140, 1, 1.1f};
    EXPECT_EQ(motion->RotationSpring.Settings(), slowRotation) << "the slow springs from the start";
    struct Case {
        SpringType type;
        SpringSettings expected;
    };
    // The order matters: the out-of-range type follows the slow one, so finding the fast settings
    // means they were chosen as the fallback and not left over.
    for (const Case& c : {Case{SpringType::FastSpring, fast}, Case{SpringType::SlowSpring, slowRotation},
                          Case{static_cast<SpringType>(7), fast}}) {
        motion->AddRotationForce(SpringForce3D({1, 0, 0}, 0.1f), 1.0f, c.type);
        EXPECT_EQ(motion->RotationSpring.Settings(), c.expected) << static_cast<int>(c.type);
    }
    EXPECT_EQ(motion->PositionSpring.Settings(), (SpringSettings{10, 100, 1, 1})) << "the other side is untouched";
}

TEST_F(AdditiveForceMotionTest, ADelayedImpulseStartsAfterItsDelay) {
    motion->AddDelayedPositionForce(DelayedSpringForce3D(SpringForce3D({1, 0, 0}, 0.2f), 0.1f), 1.0f,
                                    SpringType::SlowSpring);
    Simulate(0.07f);
    ExpectNear(motion->PositionSpring.TargetValue(), glm::vec3(0));
    Simulate(0.07f);
    // 0.14 s is past the 0.1 s delay but before the impulse ends at 0.3 s.
    ExpectNear(motion->PositionSpring.TargetValue(), {0.02f, 0, 0});

    // An object deactivated before the delay is up gets nothing.
    motion->AddDelayedRotationForce(DelayedSpringForce3D(SpringForce3D({1, 0, 0}, 0.2f), 0.1f), 1.0f,
                                    SpringType::SlowSpring);
    head.root->SetActive(false);
    // Long enough for the delay to run out, yet short of 0.3 s, so an impulse that had started
    // anyway would still show in the target after reactivation.
    Simulate(0.2f);
    head.root->SetActive(true);
    Step();
    ExpectNear(motion->RotationSpring.TargetValue(), glm::vec3(0));
}
