/*
 * Runs view motions on the head of a character rig and checks the targets they give their position
 * and rotation springs, not the moving spring values. A test builds its data from field lists, has
 * the fixture put the motion on the head, changes a stub, a lean state or the data override, steps
 * frames and then reads the targets. Stubs go on the character's root before the motion is added
 * to the head. Position targets are offsets scaled down by a small factor that differs between
 * motions, while rotation targets are in degrees.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "character/Character/IWieldableRetractionHandlerCC.h"
#include "character/Motion/AdditiveForceMotion.h"
#include "character/Motion/LeanMotion.h"
#include "character/Motion/LookMotion.h"
#include "character/Motion/NoiseMotion.h"
#include "character/Motion/OffsetMotion.h"
#include "character/Motion/OffsetMotionData.h"
#include "character/Motion/RetractionMotion.h"
#include "character/Motion/ViewOffsetMotion.h"
#include "tests/character/Motion/CharacterMotionRig.h"
#include "tests/support/ReadFields.h"

using engine::SceneObject;
using motion_testing::CharacterMotionRig;
using motion_testing::DataFrom;
using motion_testing::ExpectNear;
using State = MovementStateType;

namespace {

// A look handler whose angles the test sets.
class StubLook : public SceneBehaviour, public ILookHandlerCC {
public:
    // In both vectors the first component is pitch and the second yaw. A test writes them between
    // frames and the motion reads them in the next step.
    engine::Vector2 viewAngles{0}, lookInput{0};
    engine::Vector2 ViewAngles() const override { return viewAngles; }
    engine::Vector2 LookInput() const override { return lookInput; }
    engine::Vector2 LookDelta() const override { return {0, 0}; }
    void SetLookInput(LookHandlerInputDelegate) override {}
    void SetAdditiveLookInput(LookHandlerInputDelegate) override {}
};

// Reports one obstacle distance that a test can change between frames. The default of 10 lies far
// beyond the 0.55 reach used below, so nothing is retracted until a test lowers it.
class StubRetraction : public SceneBehaviour, public IWieldableRetractionHandlerCC {
public:
    float distance = 10.0f;
    float ClosestObjectDistance() const override { return distance; }
};

}  // namespace

class ViewMotionTest : public testing_support::EngineTest {
protected:
    // The motion on the rig's head; `before` adds parts to the character's root first.
    template <class T, class Before>
    T* MakeWith(std::initializer_list<MotionData*> data, Before&& before) {
        // Filled in by the callback below, which rig.Make runs before it returns; that is why it
        // is captured by reference.
        T* motion = nullptr;
        rig.Make([&](SceneObject& head) {
            before(*rig.root);
            motion = head.AddComponent<T>();
        });
        // Comes after Make, when the motion exists. The rig gets the fixture's own Step as a
        // callback, because frames are run by the test and not by the rig.
        rig.Start([this] { Step(); }, data);
        return motion;
    }
    template <class T>
    T* MakeWith(std::initializer_list<MotionData*> data) {
        return MakeWith<T>(data, [](SceneObject&) {});
    }
    // Adds the stub and keeps the pointer in the fixture as well, so `look` is null in tests that
    // never call this.
    StubLook* AddLook(SceneObject& root) { return look = root.AddComponent<StubLook>(); }

    CharacterMotionRig rig;
    StubLook* look = nullptr;
};

TEST_F(ViewMotionTest, TheLookSwayCutsALongInputToTheSwayLength) {
    auto general = DataFrom<GeneralMotionData>(
        {{"_look", {{"_maxSwayLength", 10}, {"_positionSway", {1, 2, 0}}, {"_rotationSway", {1, 2, 3}}}}});
    auto* motion = MakeWith<LookMotion>({general.get()}, [this](SceneObject& root) { AddLook(root); });
    // The input is 50 long, five times the limit of 10, so both parts shrink to a fifth and the
    // direction is kept.
    look->lookInput = {30, 40};  // pitch, yaw: used as (6, 8)
    Step();
    // Yaw sways the position sideways and pitch sways it vertically: 8 × 1 × 0.02 = 0.16 and 6 × 2
    // × -0.02 = -0.24.
    ExpectNear(motion->PositionSpring.TargetValue(), {8 * 0.02f, 6 * 2 * -0.02f, 0});
    // Pitch drives the first axis, 6 × 1. Yaw drives the other two with the sign turned: 8 × -2
    // and 8 × -3.
    ExpectNear(motion->RotationSpring.TargetValue(), {6, -16, -24});

    general.reset();  // the sway record goes with its asset
    look->lookInput = {1, 1};
    // With the record gone the motion leaves its targets alone. Had the new input still been used,
    // the rotation target would be (1, -2, -3).
    Step();
    ExpectNear(motion->RotationSpring.TargetValue(), {6, -16, -24});
}

TEST_F(ViewMotionTest, ViewPitchBeyondThirtyDegreesBlendsInTheViewOffset) {
    // No data is passed, so the offsets checked below are the motion's own.
    auto* motion = MakeWith<ViewOffsetMotion>({}, [this](SceneObject& root) { AddLook(root); });
    struct Case {
        float pitch, f;
    };
    // The factors fit a straight rise from 0 at 30 degrees to 1 at 70: (50 - 30) / 40 = 0.5. Going
    // from 70 back to 30 also shows that the blend is undone, and the negative pitch that the
    // other direction does not count.
    for (const Case c : {Case{50, 0.5f}, Case{70, 1.0f}, Case{30, 0.0f}, Case{-60, 0.0f}}) {
        SCOPED_TRACE(c.pitch);
        look->viewAngles = {c.pitch, 0};
        Step();
        ExpectNear(motion->PositionSpring.TargetValue(), glm::vec3(1, -2, 0) * (c.f * 0.01f));
        ExpectNear(motion->RotationSpring.TargetValue(), glm::vec3(2, -0.5f, -2) * c.f);
    }
}

TEST_F(ViewMotionTest, TheLeanTargetsItsSideHeightAndRollScaledByHowFarItMayGo) {
    LeanMotion* lean = nullptr;
    AdditiveForceMotion* force = nullptr;
    // Both motions sit on the same head because the lean passes its kicks to the force motion
    // instead of playing them on its own springs.
    rig.Make([&](SceneObject& head) {
        lean = head.AddComponent<LeanMotion>();
        force = head.AddComponent<AdditiveForceMotion>();
        testing_support::ReadFieldsIn(*lean,
                                      {{"_positionEnterForce", {{"Force", {1, 0, 0}}, {"Duration", 0.2}}},
                                       {"_rotationEnterForce", {{"Force", {0, 0, 4}}, {"Duration", 0.2}}}},
                                      head);
    });
    rig.Start([this] { Step(); }, {});
    rig.mixer->SetWeightMultiplier(0.2f);  // never reaches the lean
    lean->SetMaxLeanPercent(0.5f);
    lean->SetLeanState(BodyLeanState::Left);
    Step();
    // Half of the full lean of 0.35 across, 0.2 down and 13 degrees of roll. Left is negative
    // across and positive in roll; the full lean to the right below has both signs turned.
    ExpectNear(lean->PositionSpring.TargetValue(), {-0.175f, -0.1f, 0});
    ExpectNear(lean->RotationSpring.TargetValue(), {0, 0, 6.5f});
    // The kick, on the force motion's fast springs (which the mixer's weight does reach).
    ExpectNear(force->PositionSpring.TargetValue(), glm::vec3(0.5f * 0.02f * 0.02f, 0, 0) * 0.2f);
    // The force of 4 is halved by the lean percentage and then scaled by the mixer's weight: 4 ×
    // 0.5 × 0.2 = 0.4.
    ExpectNear(force->RotationSpring.TargetValue(), glm::vec3(0, 0, 2) * 0.2f);
    EXPECT_EQ(force->RotationSpring.Settings(), (SpringSettings{12, 140, 1, 1.1f}));
    // Outlasts the 0.2 s kick, which would otherwise still be part of the force targets read
    // later.
    Simulate(0.3f);

    // Values above 1 are cut to 1, so the lean that follows is a full one.
    lean->SetMaxLeanPercent(7.0f);
    EXPECT_EQ(lean->MaxLeanPercent(), 1.0f);
    lean->SetLeanState(BodyLeanState::Right);
    Step();
    ExpectNear(lean->PositionSpring.TargetValue(), {0.35f, -0.2f, 0});
    ExpectNear(lean->RotationSpring.TargetValue(), {0, 0, -13.0f});

    Simulate(0.3f);
    lean->SetLeanState(BodyLeanState::Center);
    Step();
    ExpectNear(lean->PositionSpring.TargetValue(), {0, 0, 0});
    ExpectNear(lean->RotationSpring.TargetValue(), {0, 0, 0});
    ExpectNear(force->RotationSpring.TargetValue(), glm::vec3(0, 0, -4) * 0.2f);  // back from a full lean

    // The setter takes a value outside the enum without complaint; the throw comes when the motion
    // next updates.
    lean->SetLeanState(static_cast<BodyLeanState>(3));
    EXPECT_THROW(lean->UpdateMotion(FRAME), std::out_of_range);
    // Puts a valid state back, since another update with the bad one would throw again.
    lean->SetLeanState(BodyLeanState::Center);
}

TEST_F(ViewMotionTest, RetractionGrowsAsTheNearestObstacleComesWithinReach) {
    auto data = DataFrom<RetractionMotionData>(
        {{"_retractionDistance", 0.55}, {"_positionOffset", {0, 0, -10}}, {"_rotationOffset", {20, 0, 0}}});
    StubRetraction* handler = nullptr;
    auto* motion = MakeWith<RetractionMotion>(
        {data.get()}, [&](SceneObject& root) { handler = root.AddComponent<StubRetraction>(); });
    rig.mixer->SetWeightMultiplier(0.1f);  // never reaches the retraction
    // Half the reach gives a factor of 1 - 0.275 / 0.55 = 0.5. The rotation is then 20 × 0.5 = 10,
    // and the position -10 × 0.5 × 0.02 = -0.1.
    handler->distance = 0.55f * 0.5f;
    Step();
    EXPECT_TRUE(motion->IsRetracted);
    EXPECT_FLOAT_EQ(motion->RetractionFactor, 0.5f);
    ExpectNear(motion->PositionSpring.TargetValue(), {0, 0, -0.1f});
    ExpectNear(motion->RotationSpring.TargetValue(), {10, 0, 0});

    // An obstacle exactly at the reach already counts as out of the way.
    handler->distance = 0.55f;
    Step();
    EXPECT_FALSE(motion->IsRetracted);
    EXPECT_EQ(motion->RetractionFactor, 0.0f);
    ExpectNear(motion->RotationSpring.TargetValue(), {0, 0, 0});
}

TEST_F(ViewMotionTest, WithoutAHandlerNothingIsEverInTheWay) {
    // The huge reach would take in any ordinary distance, so a zero target shows that a missing
    // handler is not replaced by some default distance.
    auto data =
        DataFrom<RetractionMotionData>({{"_retractionDistance", 1e30}, {"_rotationOffset", {20, 0, 0}}});
    auto* motion = MakeWith<RetractionMotion>({data.get()});
    Step(3);
    EXPECT_FALSE(motion->IsRetracted);
    ExpectNear(motion->RotationSpring.TargetValue(), {0, 0, 0});
}

TEST_F(ViewMotionTest, OffsetsKickOnEnteringAndLeavingUnlessTheTransitionIsIgnored) {
    auto walk = DataFrom<OffsetMotionData>({{"_positionOffset", {1, 0, 0}},
                                            {"_enterForce", {{"Force", {0, 1, 0}}, {"Duration", 0.2}}},
                                            {"_exitForce", {{"Force", {1, 0, 0}}, {"Duration", 0.2}}}});
    auto aim = DataFrom<OffsetMotionData>({{"_rotationOffset", {0, 0, 10}},
                                           {"_enterForce", {{"Force", {0, 2, 0}}, {"Duration", 0.2}}},
                                           {"_exitForce", {{"Force", {2, 0, 0}}, {"Duration", 0.2}}}});
    struct Case {
        const char* what;
        State to;  // the state when the aim takes over; the walk's is Idle
        bool ignoreCustom, ignoreMovement;
        glm::vec3 kicks;  // walk's exit and aim's enter, times 3
    };
    // A plain change adds walk's exit (1, 0, 0) and aim's enter (0, 2, 0), times 3: (3, 6, 0). The
    // custom list drops just the exit kick of the old data, while the movement list drops both.
    const Case cases[] = {
        {"a plain change of data", State::Idle, false, false, {3, 6, 0}},
        {"a listed custom transition", State::Idle, true, false, {0, 6, 0}},
        {"an unlisted state change", State::Walk, false, false, {3, 6, 0}},
        {"a listed state change", State::Walk, false, true, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds a new rig and destroys it at the end, so ignore lists and leftover
        // kicks don't carry over.
        OffsetMotion* offset = MakeWith<OffsetMotion>({walk.get()});
        if (c.ignoreCustom) offset->SetIgnoredCustomTransitions({State::Idle});
        if (c.ignoreMovement) offset->SetIgnoredMovementTransitions({{State::Idle, State::Walk}});
        Simulate(0.5f);  // the walk's own enter kick is over
        ExpectNear(offset->PositionSpring.TargetValue(), {0.01f, 0, 0});
        ASSERT_EQ(rig.handler->StateType(), State::None);

        // The state changes before the data, with no frame between, so the motion meets both in
        // the same step.
        if (c.to != State::Idle) {
            ASSERT_TRUE(rig.controller->TrySetState(c.to));
        }
        rig.handler->SetDataOverride<IOffsetMotionData>(aim.get());
        Step();
        // The kick adds to the steady 10 degree roll. It lasts 0.2 s, so a quarter of a second
        // later the roll alone is left.
        ExpectNear(offset->RotationSpring.TargetValue(), glm::vec3(0, 0, 10) + c.kicks);
        Simulate(0.25f);
        ExpectNear(offset->RotationSpring.TargetValue(), {0, 0, 10});
        engine::Object::DestroyImmediate(rig.root);
    }
}

TEST_F(ViewMotionTest, NoiseDriftsWithinItsAmplitudes) {
    auto noise = DataFrom<NoiseMotionData>({{"_noiseSpeed", 3},
                                            {"_noiseJitter", 0.5},
                                            {"_positionAmplitude", {1, 1, 1}},
                                            {"_rotationAmplitude", {1, 1, 1}}});
    auto* motion = MakeWith<NoiseMotion>({noise.get()});
    glm::vec3 first{0};
    bool moved = false;
    for (int i = 0; i < 60; ++i) {
        Step();
        const glm::vec3 r = motion->RotationSpring.TargetValue();
        if (i == 0) first = r;
        moved = moved || glm::length(r - first) > 0.01f;
        for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(r[axis]), 1.0f) << i;
        // With equal amplitudes, position and rotation follow the same noise, and the position is
        // 0.005 times the rotation.
        ExpectNear(motion->PositionSpring.TargetValue(), r * (0.01f / 2.0f));
    }
    EXPECT_TRUE(moved);
    // Its own soft springs, whatever the data.
    EXPECT_EQ(motion->PositionSpring.Settings(), (SpringSettings{10, 100, 1, 1}));

    // The speed is just under the largest float, about 3.4e38, so time × speed overflows once the
    // time passes roughly 1.13 s.
    auto racing = DataFrom<NoiseMotionData>({{"_noiseSpeed", 3e38}, {"_rotationAmplitude", {1, 1, 1}}});
    rig.handler->SetDataOverride(racing.get());
    Simulate(1.0f);  // over a second of game time: a time beyond any float
    const glm::vec3 r = motion->RotationSpring.TargetValue();
    EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z));
}
