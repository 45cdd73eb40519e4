/*
 * Checks how a MotionMixer turns several motions into one pose on its target transform: the mixing
 * order, the pivot and offsets, the pass of each mix mode, registration by class, and the weight
 * passed on to the motions. The earlier tests hand the mixer plain objects with fixed offsets by
 * address, so the expected pose can be worked out by hand. The later ones build a character with
 * Head::Make, whose motion components join the mixer when enabled and leave it when disabled. A
 * test sets up mixer and motions, runs frames, then reads the target's local pose, the motions or
 * the log.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Core/Time.h"
#include "engine/Math/Quat.h"
#include "tests/character/Motion/MotionRig.h"
#include "tests/support/EngineTest.h"

using engine::LogLevel;
using engine::SceneObject;
using motion_testing::Head;
using motion_testing::HoldMotion;
using motion_testing::OtherHoldMotion;

namespace {

// A plain mixed motion with fixed offsets; the tag keeps the classes apart, as the mixer keys by class.
template <int Tag>
class FixedMotion : public IMixedMotion {
public:
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    // Starts outside the mixer's range of 0 to 1, so that a motion that was never given a weight
    // can be told from one that was.
    float multiplier = -1;
    int updates = 0;

    float Multiplier() const override { return multiplier; }
    void SetMultiplier(float m) override { multiplier = m; }
    // Counts the mixing passes, as the mixer updates a motion once each time it mixes.
    void UpdateMotion(float) override { ++updates; }
    glm::vec3 GetPosition(float) override { return position; }
    glm::quat GetRotation(float) override { return rotation; }
};
using Turn = FixedMotion<0>;
using Shift = FixedMotion<1>;

void ExpectNear(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

}  // namespace

class MotionMixerTest : public testing_support::EngineTest {
protected:
    // Each call makes a new head whose own transform is the target, so several mixers can run in
    // one test without moving each other's.
    MotionMixer& MakeMixer(MotionMixer::MixMode mode) {
        SceneObject* head = SceneObject::Create("head");
        auto* mixer = head->AddComponent<MotionMixer>();
        mixer->SetTargetTransform(&head->GetTransform());
        mixer->SetMixMode(mode);
        return *mixer;
    }
    glm::vec3 Position(const MotionMixer& mixer) const { return mixer.TargetTransform()->LocalPosition(); }
};

TEST_F(MotionMixerTest, EachOffsetIsTurnedByTheRotationsOfTheMotionsBeforeIt) {
    Turn turn;
    turn.rotation = engine::Quat::Euler(0, 90, 0);
    Shift shift;
    shift.position = {1, 0, 0};

    // A quarter turn about Y takes +X to -Z, so the shift of (1, 0, 0) mixed after the turn lands
    // at (0, 0, -1).
    MotionMixer& turnedFirst = MakeMixer(MotionMixer::MixMode::Frame);
    turnedFirst.AddMixedMotion(&turn);
    turnedFirst.AddMixedMotion(&shift);
    turnedFirst.UpdateMotions(false, FRAME);
    ExpectNear(Position(turnedFirst), engine::Quat::Euler(0, 90, 0) * glm::vec3(1, 0, 0));
    // The literal pins the direction of the turn, which the check above leaves to Quat itself.
    ExpectNear(Position(turnedFirst), {0, 0, -1});

    // The same two motions the other way round: nothing has turned yet when the shift is added, so
    // it stays (1, 0, 0).
    MotionMixer& shiftedFirst = MakeMixer(MotionMixer::MixMode::Frame);
    shiftedFirst.AddMixedMotion(&shift);
    shiftedFirst.AddMixedMotion(&turn);
    shiftedFirst.UpdateMotions(false, FRAME);
    ExpectNear(Position(shiftedFirst), {1, 0, 0});
    EXPECT_NEAR(engine::Quat::Angle(shiftedFirst.TargetTransform()->LocalRotation(), turn.rotation), 0, 1e-3f);
    // One update from each of the two mixers.
    EXPECT_EQ(turn.updates, 2);
}

TEST_F(MotionMixerTest, TheSummedRotationTurnsTheTargetAboutThePivot) {
    Turn roll;
    roll.rotation = engine::Quat::Euler(0, 0, 180);
    MotionMixer& mixer = MakeMixer(MotionMixer::MixMode::Frame);
    mixer.AddMixedMotion(&roll);

    // The pose with the pivot at the origin is the baseline. ResetMixer keeps the registered
    // motions, so the roll is not added again.
    mixer.ResetMixer(mixer.TargetTransform(), {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1});
    mixer.UpdateMotions(false, FRAME);
    const glm::vec3 unpivoted = Position(mixer);
    mixer.ResetMixer(mixer.TargetTransform(), {0, 1, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1});
    mixer.UpdateMotions(false, FRAME);
    // Half a turn about (0, 1, 0) carries the origin to (0, 2, 0): the pivot minus the turned
    // pivot, (0, 1, 0) - (0, -1, 0).
    ExpectNear(Position(mixer) - unpivoted, {0, 2, 0});

    // The offsets come after the motions: the position added, the rotation turned on last.
    mixer.ResetMixer(mixer.TargetTransform(), {0, 0, 0}, {0.5f, 0, 0}, {0, 90, 0}, {1, 1, 1});
    mixer.UpdateMotions(false, FRAME);
    // Had the roll turned the offset as well, x would be -0.5.
    ExpectNear(Position(mixer), {0.5f, 0, 0});
    // The two factors do not commute here, so this also fails if the offset is turned on first.
    EXPECT_NEAR(engine::Quat::Angle(mixer.TargetTransform()->LocalRotation(),
                                    engine::Quat::Euler(0, 0, 180) * engine::Quat::Euler(0, 90, 0)),
                0, 1e-3f);
}

TEST_F(MotionMixerTest, FixedLerpBlendsThePhysicsStepsPosesByTheFrame) {
    engine::Time::SetFixedDeltaTime(0.02f);
    Shift shift;
    MotionMixer& mixer = MakeMixer(MotionMixer::MixMode::FixedLerp);
    mixer.AddMixedMotion(&shift);
    shift.position = {1, 0, 0};
    Step(2, 0.01f);  // the first physics step mixes (1, 0, 0) as the pose to blend towards
    ExpectNear(Position(mixer), {0, 0, 0});
    Step(1, 0.01f);  // half a step later: half way
    // The 0.01 s since the physics step over its length of 0.02 s gives a factor of 0.5 between
    // the old pose at 0 and the new one at 1.
    ExpectNear(Position(mixer), {0.5f, 0, 0});
    // Three frames of 0.01 s held one physics step; the frames between blend stored poses without
    // updating the motion.
    EXPECT_EQ(shift.updates, 1);

    // A frame so long that the physics steps run out leaves the last step far behind: the target
    // pose is shown as it is.
    shift.position = {3, 0, 0};
    Step(1, 0.5f);
    ExpectNear(Position(mixer), {3, 0, 0});
    EXPECT_EQ(mixer.TargetTransform()->LocalScale(), glm::vec3(1));
}

TEST_F(MotionMixerTest, EachModeMixesInItsOwnPass) {
    struct Case {
        MotionMixer::MixMode mode;
        int updatesPerFrame;  // with one physics step per frame
    };
    for (const Case& c : {Case{MotionMixer::MixMode::Frame, 1}, Case{MotionMixer::MixMode::LateFrame, 1},
                          Case{MotionMixer::MixMode::Fixed, 1}, Case{MotionMixer::MixMode::FixedLerpLate, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        engine::Time::SetFixedDeltaTime(0.02f);
        Shift shift;
        shift.position = {2, 0, 0};
        MotionMixer& mixer = MakeMixer(c.mode);
        mixer.AddMixedMotion(&shift);
        // Frames as long as the physics step hold one step each, so the fixed modes count as many
        // updates as the frame modes. By the third, both poses of the blending mode are (2, 0, 0)
        // and the blend factor no longer matters.
        Step(3, 0.02f);
        EXPECT_EQ(shift.updates, 3 * c.updatesPerFrame);
        ExpectNear(Position(mixer), {2, 0, 0});
        // The mixer stays in the scene while the shift ends with this pass of the loop. Left
        // registered, it would be reached through a dangling pointer in the next case's frames.
        mixer.RemoveMixedMotion(&shift);
    }
}

TEST_F(MotionMixerTest, OneMotionPerClassIsRegisteredAndFoundByItsClass) {
    MotionMixer& mixer = MakeMixer(MotionMixer::MixMode::Frame);
    Shift first, second;
    Turn turn;
    mixer.AddMixedMotion(nullptr);
    mixer.AddMixedMotion(&first);
    mixer.AddMixedMotion(&second);  // the same class: ignored
    mixer.AddMixedMotion(&turn);
    EXPECT_EQ(mixer.MotionCount(), 2);
    EXPECT_EQ(second.multiplier, -1);  // never registered, never weighted

    Shift* found = nullptr;
    ASSERT_TRUE(mixer.TryGetMotionOfType(found));
    EXPECT_EQ(found, &first);

    // Taking the ignored duplicate away leaves the registered motion where it was.
    mixer.RemoveMixedMotion(&second);
    EXPECT_EQ(mixer.GetMotionOfType<Shift>(), &first);
    EXPECT_EQ(mixer.MotionCount(), 2);

    mixer.RemoveMixedMotion(&first);
    mixer.RemoveMixedMotion(nullptr);
    EXPECT_FALSE(mixer.TryGetMotionOfType(found));
    EXPECT_EQ(mixer.MotionCount(), 1);
    // TryGetMotionOfType reports a miss by its result alone, while GetMotionOfType also logs an
    // error, so the count is taken before and after the latter.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(mixer.GetMotionOfType<Shift>(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("No motion of type ''FixedMotion<1>'' found, use ''TryGetMotionOfType'' instead "
                             "if the expected motion can be null.",
                             LogLevel::Error));
}

TEST_F(MotionMixerTest, ADisabledDuplicateMotionLeavesTheFirstMixed) {
    HoldMotion* first = nullptr;
    HoldMotion* duplicate = nullptr;
    Head head = Head::Make(true, false, [&](SceneObject& o) {
        first = o.AddComponent<HoldMotion>();
        duplicate = o.AddComponent<HoldMotion>();
    });
    // The first motion woke first and holds the place of the class. Disabling the duplicate must
    // not take that entry away.
    duplicate->SetEnabled(false);
    EXPECT_EQ(head.mixer->GetMotionOfType<HoldMotion>(), first);
    duplicate->SetEnabled(true);
    first->SetEnabled(false);
    EXPECT_EQ(head.mixer->MotionCount(), 0);  // the duplicate was ignored when it came, and stays so
    first->SetEnabled(true);
    EXPECT_EQ(head.mixer->GetMotionOfType<HoldMotion>(), first);
}

TEST_F(MotionMixerTest, TheWeightReachesEveryMotionThatHeedsIt) {
    HoldMotion* heeding = nullptr;
    OtherHoldMotion* ignoring = nullptr;
    // Two classes are needed, as a second HoldMotion would be ignored; a derived class counts as
    // its own.
    Head head = Head::Make(true, false, [&](SceneObject& o) {
        heeding = o.AddComponent<HoldMotion>();
        ignoring = o.AddComponent<OtherHoldMotion>();
    });
    ignoring->SetIgnoreParentMultiplier(true);

    // The weight is cut to at most 1, and NaN counts as 0, which keeps it out of the spring
    // targets.
    head.mixer->SetWeightMultiplier(1.5f);
    EXPECT_EQ(head.mixer->WeightMultiplier(), 1.0f);
    EXPECT_EQ(heeding->Multiplier(), 1.0f);
    head.mixer->SetWeightMultiplier(std::nanf(""));
    EXPECT_EQ(heeding->Multiplier(), 0.0f);
    head.mixer->SetWeightMultiplier(0.25f);
    EXPECT_EQ(heeding->Multiplier(), 0.25f);
    EXPECT_EQ(ignoring->Multiplier(), 1.0f);

    // Targets carry the motion's own strength times the weight.
    heeding->SetMotionMultiplier(2);
    heeding->SetTargetPosition({1, 0, 0});
    // 2 * 0.25 = 0.5 of the position asked for.
    EXPECT_EQ(heeding->PositionSpring.TargetValue(), glm::vec3(0.5f, 0, 0));
    heeding->SetTargetRotation({0, 4, 0}, 0.5f);
    // The factor passed with the target multiplies in too: 4 * 0.5 * 2 * 0.25 = 1.
    EXPECT_EQ(heeding->RotationSpring.TargetValue(), glm::vec3(0, 1, 0));

    // Heeding the parent again fetches the mixer's weight at once, without waiting for the next
    // SetWeightMultiplier.
    ignoring->SetIgnoreParentMultiplier(false);
    EXPECT_EQ(ignoring->Multiplier(), 0.25f);
    // A motion enabled later gets the weight of the moment.
    heeding->SetEnabled(false);
    // Set while the motion is out of the mixer, so the new weight can reach it only through
    // enabling.
    head.mixer->SetWeightMultiplier(0.75f);
    heeding->SetEnabled(true);
    EXPECT_EQ(heeding->Multiplier(), 0.75f);
}

TEST_F(MotionMixerTest, AMotionSpringsMoveTheMixersTarget) {
    HoldMotion* motion = nullptr;
    Head head = Head::Make(true, false, [&](SceneObject& o) { motion = o.AddComponent<HoldMotion>(); });
    head.mixer->SetMixMode(MotionMixer::MixMode::Frame);
    motion->SetTargetPosition({0, 0.1f, 0});
    motion->SetTargetRotation({0, 0, 5});
    // Two seconds let the springs settle to within the tolerances below. The rotation target is
    // read as Euler angles in degrees.
    Simulate(2);
    ExpectNear(head.root->GetTransform().LocalPosition(), {0, 0.1f, 0});
    EXPECT_NEAR(engine::Quat::Angle(head.root->GetTransform().LocalRotation(), engine::Quat::Euler(0, 0, 5)), 0,
                1e-2f);
}

TEST_F(MotionMixerTest, AMotionWithoutAMixerSaysSoOnceAndStaysIdle) {
    HoldMotion* motion = nullptr;
    Head::Make(false, false, [&](SceneObject& o) { motion = o.AddComponent<HoldMotion>(); });
    // Waking up has already logged the error. Enabling again, changing the flag and running frames
    // must all get by without a mixer and add no second message.
    motion->SetEnabled(false);
    motion->SetEnabled(true);
    motion->SetIgnoreParentMultiplier(false);
    Step(3);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("No motion mixer found", LogLevel::Error));
    EXPECT_EQ(motion->MotionMixer(), nullptr);
}
