/*
 * Drives the landing, jump, bob, fall and strafe motions with a stubbed character and checks the
 * spring targets they set. Targets follow directly from data, speed and fixed scales, so they can
 * be compared with hand-worked numbers without waiting for the springs to move. A test builds its
 * data from JSON, starts the rig with the motion on the head, sets the motor's state or raises an
 * event, and steps a frame before reading the targets. Tests that loop over cases with new data
 * destroy the rig's root after each one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "character/Motion/AdditiveForceMotion.h"
#include "character/Motion/BasicBobMotionData.h"
#include "character/Motion/BobMotion.h"
#include "character/Motion/FallMotion.h"
#include "character/Motion/JumpMotion.h"
#include "character/Motion/LandMotion.h"
#include "character/Motion/StrafeMotion.h"
#include "engine/Math/Quat.h"
#include "tests/character/Motion/CharacterMotionRig.h"

using engine::SceneObject;
using motion_testing::CharacterMotionRig;
using motion_testing::DataFrom;
using motion_testing::ExpectNear;

namespace {

// Curves that hold `value` from 0 to `until` seconds; [] for none.
nlohmann::json Hold(float value, float until) {
    // The keys are pairs of time and value. Two equal values make the curve flat, so the expected
    // numbers do not depend on the moment at which it is read.
    return nlohmann::json::array({{0, value}, {until, value}});
}
// The axes left out get empty curves, which add nothing to the target.
nlohmann::json Curves(nlohmann::json x, nlohmann::json y = nlohmann::json::array(),
                      nlohmann::json z = nlohmann::json::array()) {
    return {{"_xCurve", x}, {"_yCurve", y}, {"_zCurve", z}};
}
const nlohmann::json NO_CURVES = Curves(nlohmann::json::array());

}  // namespace

class MovementMotionTest : public testing_support::EngineTest {
protected:
    // Puts one motion on the head and starts the rig with its data. The data goes in by address,
    // so the caller has to keep it alive while the motion runs. `fields` sets fields of the
    // character's parts by class name, as the jump test does.
    template <class T>
    T* MakeWith(MotionData& data, const nlohmann::json& fields = nlohmann::json::object()) {
        T* motion = nullptr;
        rig.Make([&](SceneObject& head) { motion = head.AddComponent<T>(); }, fields);
        rig.Start([this] { Step(); }, {&data});
        return motion;
    }

    CharacterMotionRig rig;
};

TEST_F(MovementMotionTest, ALandingPlaysOnlyAboveTheMinimumSpeedAndScalesWithItUpToTheMaximum) {
    struct Case {
        float speed, factor;
    };
    // The sign does not count: -5.5 lands at half strength. 3 is too slow to play at all, and 22
    // is cut to full strength.
    for (const Case c : {Case{3.0f, 0.0f}, Case{-5.5f, 0.5f}, Case{22.0f, 1.0f}}) {
        SCOPED_TRACE(c.speed);
        auto general = DataFrom<GeneralMotionData>(
            {{"_land", {{"_positionCurves", NO_CURVES}, {"_rotationCurves", Curves(Hold(1.0f, 0.5f))}}}});
        LandMotion* land = MakeWith<LandMotion>(*general);
        // The event starts the landing, and the following frame writes the target: the flat
        // curve's 1 times the factor times 5, so 2.5 for the middle case.
        rig.motor->FallImpact.Raise(c.speed);
        Step();
        EXPECT_FLOAT_EQ(land->LandSpeedFactor(), c.factor);
        ExpectNear(land->RotationSpring.TargetValue(), {c.factor * 5.0f, 0, 0});

        // Together with the frame above this runs past the curves' end at 0.5 s, where the target
        // has to return to zero by itself.
        Simulate(0.5f);
        ExpectNear(land->RotationSpring.TargetValue(), {0, 0, 0});
        EXPECT_LE(land->LandSpeedFactor(), 0.0f) << "the landing is over once its curves are";
        // The rig is used again by the next case, and this case's data ends with the loop body, so
        // the character goes first.
        engine::Object::DestroyImmediate(rig.root);
    }
}

TEST_F(MovementMotionTest, SuccessiveJumpsMirrorTheSidewaysPartsOfTheCurves) {
    auto general = DataFrom<GeneralMotionData>(
        {{"_jump",
          {{"_positionCurves", Curves(Hold(1.0f, 0.3f), Hold(2.0f, 0.3f))},
           {"_rotationCurves", Curves(Hold(1.0f, 0.3f), Hold(2.0f, 0.3f), Hold(3.0f, 0.3f))}}}});
    JumpMotion* jump = MakeWith<JumpMotion>(*general, {{"CharacterJumpState", {{"_jumpsCount", 2}}}});
    Step(10);

    for (const float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side);
        ASSERT_TRUE(rig.controller->TrySetState(MovementStateType::Jump));
        // The kick starts in the frame of the jump itself.
        EXPECT_TRUE(jump->IsPlaying());
        // The factor alternates between 1 and -1 from jump to jump, so the expected sides are
        // fixed despite its name.
        EXPECT_EQ(jump->RandomFactor(), side);
        // Curve values of 1 and 2 times 0.02. Only x changes sides; the upward part stays 0.04.
        ExpectNear(jump->PositionSpring.TargetValue(), {side * 0.02f, 0.04f, 0});
        // Curve values of 1, 2 and 3 times 5. Here y and z change sides, and the pitch about x
        // keeps its sign.
        ExpectNear(jump->RotationSpring.TargetValue(), {5.0f, side * 10.0f, side * 15.0f});

        // Long enough for the springs to settle too: the kick is turned into the space of the head,
        // which the springs turn.
        Simulate(3.0f);
        EXPECT_FALSE(jump->IsPlaying());
        ExpectNear(jump->PositionSpring.TargetValue(), {0, 0, 0});
        ExpectNear(jump->RotationSpring.TargetValue(), {0, 0, 0});
        // Leaves the jump state, so that the next pass enters it anew and plays the second,
        // mirrored kick.
        ASSERT_TRUE(rig.controller->TrySetState(MovementStateType::Idle));
    }
}

TEST_F(MovementMotionTest, AClockBobRunsWhateverTheCharacterDoesAStepBobOnlyWhileItWalksOrTurns) {
    struct Case {
        // The number as the data file stores it: 0 bobs by steps, 1 by the clock.
        int mode;
        bool grounded;
        engine::Vector3 velocity;
        float turnSpeed;
        bool bobs;
    };
    const Case cases[] = {
        {1, false, {0, 0, 0}, 0.0f, true},   // airborne and standing
        {1, true, {0, 0, 0}, 0.0f, true},    // standing
        {0, true, {0, 0, 0}, 0.0f, false},   // standing, not turning
        {0, true, {0, 0, 0}, 0.5f, true},    // turning on the spot
        {0, true, {1, 0, 0}, 0.0f, true},    // walking
        {0, false, {1, 0, 0}, 0.0f, false},  // in the air
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " grounded " << c.grounded);
        auto bob = DataFrom<BasicBobMotionData>({{"_bobType", c.mode}, {"_positionAmplitude", {1, 0, 0}}});
        BobMotion* motion = MakeWith<BobMotion>(*bob);
        rig.motor->grounded = c.grounded;
        rig.motor->velocity = c.velocity;
        rig.motor->turnSpeed = c.turnSpeed;
        // CanBob reads the motor directly, so no frame is needed after changing the stub.
        EXPECT_EQ(motion->CanBob(), c.bobs);
        engine::Object::DestroyImmediate(rig.root);
    }
    // A mode outside the enum, which a number in a file could produce, has to throw rather than
    // yield some phase.
    EXPECT_THROW(BobMotion::BobPhase(static_cast<BobMode>(2), 0, 1, 0, false), std::out_of_range);
    // A clock bob sped up beyond any float by its file stays a number.
    EXPECT_TRUE(std::isfinite(BobMotion::BobPhase(BobMode::TimeBased, 10, 3e38f, 0, false)));
}

TEST_F(MovementMotionTest, EveryStepEndKicksAndSwingsTheStepBobToTheOtherSideAndStandingEasesItBack) {
    auto bob =
        DataFrom<BasicBobMotionData>({{"_bobType", 0},
                                      {"_positionAmplitude", {1, 0, 0}},
                                      {"_positionStepForce", {{"Force", {0, -1, 0}}, {"Duration", 0.2}}},
                                      {"_rotationStepForce", {{"Force", {2, 0, 0}}, {"Duration", 0.2}}}});
    BobMotion* motion = nullptr;
    AdditiveForceMotion* force = nullptr;
    // Built without MakeWith, as two motions are needed: the bob passes its step impulses on to
    // the force motion on the same head.
    rig.Make([&](SceneObject& head) {
        motion = head.AddComponent<BobMotion>();
        force = head.AddComponent<AdditiveForceMotion>();
    });
    rig.Start([this] { Step(); }, {bob.get()});
    rig.motor->velocity = {2, 0, 0};
    Step();
    ExpectNear(force->PositionSpring.TargetValue(), {0, 0, 0});
    // The stub's step cycle stays at 0: the phase is the offset alone, pi before the first step end.
    EXPECT_FLOAT_EQ(motion->BobParam(), std::numbers::pi_v<float>);
    // The swing follows the cosine of the phase: cos(pi) = -1 times the amplitude of 1 times 0.01.
    // At phase 0 below, the same product is +0.01.
    ExpectNear(motion->PositionSpring.TargetValue(), {-0.01f, 0, 0});
    rig.controller->StepCycleEnded.Raise();
    Step();
    EXPECT_FLOAT_EQ(motion->BobParam(), 0.0f);
    ExpectNear(motion->PositionSpring.TargetValue(), {0.01f, 0, 0});
    // The footfall: the step impulses on the force motion's slow springs, the position one scaled
    // by 0.05 here and 0.02 there.
    ExpectNear(force->PositionSpring.TargetValue(), {0, -0.05f * 0.02f, 0});
    ExpectNear(force->RotationSpring.TargetValue(), {2, 0, 0});
    EXPECT_EQ(force->PositionSpring.Settings(), (SpringSettings{10, 100, 1, 1}));
    // A second step end switches the side back, so the flag toggles rather than staying set.
    rig.controller->StepCycleEnded.Raise();
    Step();
    EXPECT_FALSE(motion->Inversed());

    // Standing still: no step end counts, and the swing goes back at 1.5 per second (a bob without
    // rotation too).
    rig.motor->velocity = {0, 0, 0};
    rig.controller->StepCycleEnded.Raise();
    EXPECT_FALSE(motion->Inversed());
    Simulate(0.5f);
    // After half a second 0.75 of the full swing is gone, leaving a quarter of -0.01.
    ExpectNear(motion->PositionSpring.TargetValue(), {-0.0025f, 0, 0}, 1e-4f);
    Simulate(0.5f);
    ExpectNear(motion->PositionSpring.TargetValue(), {0, 0, 0});
    // The phase runs down at the same 1.5 per second, but from pi, so after a second it is still
    // at about 1.64 while the swing has already reached zero.
    EXPECT_NEAR(motion->BobParam(), std::numbers::pi_v<float> - 1.5f, 0.03f);
}

TEST_F(MovementMotionTest, TheFallDipFollowsTheVerticalSpeedUpToTheFallLimit) {
    auto general = DataFrom<GeneralMotionData>({{"_fall", {{"_positionValue", 1}, {"_rotationValue", 1}}}});
    FallMotion* fall = MakeWith<FallMotion>(*general);
    rig.motor->grounded = false;
    struct Case {
        float speed, seen;
    };
    // The limit holds downwards only: -30 counts as -10, while the rising 15 passes uncut. For the
    // first case the targets are -10 * 0.02 = -0.2 and -10 * 2 = -20.
    for (const Case c : {Case{-30.0f, -10.0f}, Case{-5.0f, -5.0f}, Case{15.0f, 15.0f}}) {
        SCOPED_TRACE(c.speed);
        rig.motor->velocity = {0, c.speed, 0};
        Step();
        ExpectNear(fall->PositionSpring.TargetValue(), {0, c.seen * 0.02f, 0});
        ExpectNear(fall->RotationSpring.TargetValue(), {c.seen * 2.0f, 0, 0});
    }
}

TEST_F(MovementMotionTest, TheStrafeSwayReadsTheVelocityInTheMotionsOwnSpaceCutToTheSwayLength) {
    auto general = DataFrom<GeneralMotionData>(
        {{"_strafe", {{"_maxSwayLength", 5}, {"_positionSway", {1, 2, 3}}, {"_rotationSway", {1, 2, 3}}}}});
    StrafeMotion* strafe = MakeWith<StrafeMotion>(*general);
    // The length is 10, twice the limit, so both parts are halved and the direction is kept.
    rig.motor->velocity = {6, 0, 8};  // local (3, 0, 4) once cut to 5
    Step();
    // With sideways 3 and forward 4, each times its sway and 0.01: 3 * 1, -3 * 2 and -4 * 3.
    ExpectNear(strafe->PositionSpring.TargetValue(), {0.03f, -0.06f, -0.12f});
    // Pitch comes from the forward speed, 4 * 1; yaw and roll from the sideways one, -3 * 2 and 3
    // * 3.
    ExpectNear(strafe->RotationSpring.TargetValue(), {4, -6, 9});

    // Turned to face +X, that velocity is forward.
    rig.root->GetTransform().SetRotation(engine::Quat::Euler(0, 90, 0));
    rig.motor->velocity = {4, 0, 0};
    Step();
    // A speed of 4 is under the limit. The forward part equals the one above, so z and the pitch
    // repeat while everything sideways drops to zero.
    ExpectNear(strafe->PositionSpring.TargetValue(), {0, 0, -0.12f});
    ExpectNear(strafe->RotationSpring.TargetValue(), {4, 0, 0});
}
