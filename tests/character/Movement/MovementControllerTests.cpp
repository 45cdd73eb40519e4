/*
 * Checks a group of multiplying modifiers on its own, then a player movement controller wired to a
 * scripted motor and input by MovementRig. Build creates the objects, Activate plus one Step
 * brings the controller into its first state, and tests that need to reach it earlier act between
 * those calls. With the motor's drive flag set, each Step also asks the controller for motion, and
 * that is when the active state may hand over to another; with it off, a test asks by hand or
 * calls TrySetState. Listeners write into a shared recorder, whose lines give the order of exits
 * and entries.
 */
#include <gmock/gmock.h>

#include "character/Movement/MovementModifierGroup.h"
#include "engine/Serialization/Archive.h"
#include "tests/character/MovementRig.h"

using movement_testing::MovementRig;
using testing::ElementsAre;
using testing_support::EventRecorder;
using T = MovementStateType;

// The value is the base times each callback's answer, with a base of 1 by default: 1 × 0.5 × 1.2 =
// 0.6.
TEST(MovementModifierGroup, MultipliesItsFactorsAndTellsCallbacksApartByIdentity) {
    MovementModifierGroup group;
    ModifierDelegate half = [] { return 0.5f; };
    ModifierDelegate more = [] { return 1.2f; };
    group.AddModifier(half);
    group.AddModifier(more);
    EXPECT_FLOAT_EQ(group.EvaluateValue(), 0.6f);

    const ModifierDelegate copy = half;  // a copy is the same entry
    group.AddModifier(copy);
    group.AddModifier(ModifierDelegate([] { return 0.5f; }));  // the same function, a new entry
    // half, more and the unnamed callback make three entries; adding the copy of half did not list
    // it again.
    EXPECT_EQ(group.ModifierCount(), 3u);
    // Null is ignored both ways, so the count below falls by one, for half alone.
    group.AddModifier(nullptr);
    group.RemoveModifier(nullptr);
    group.RemoveModifier(copy);
    EXPECT_EQ(group.ModifierCount(), 2u);
    // Same value, other entries: 1.2 from more and 0.5 from the unnamed callback. The count above
    // is what shows that half has gone.
    EXPECT_FLOAT_EQ(group.EvaluateValue(), 0.6f);

    // A group made from another shares its list: later changes show in both.
    MovementModifierGroup faster(2.0f, &group);
    group.RemoveModifier(more);
    // more was removed through the first group after this one was built, which leaves 2 × 0.5 = 1.
    EXPECT_FLOAT_EQ(faster.EvaluateValue(), 1.0f);
    // Without a source group the list is empty, and the value is the plain base.
    EXPECT_FLOAT_EQ(MovementModifierGroup(3.0f, nullptr).EvaluateValue(), 3.0f);

    // Asked every time, never cached; a modifier may take itself out while asked.
    float factor = 1;
    // Captures factor by reference, so the change to 4 made after registration reaches the next
    // evaluation.
    ModifierDelegate live = [&] { return factor; };
    MovementModifierGroup base(1.0f);
    base.AddModifier(live);
    factor = 4;
    EXPECT_FLOAT_EQ(base.EvaluateValue(), 4.0f);
    // Declared before the lambda is assigned, because the lambda captures this variable by
    // reference to name itself in the removal.
    ModifierDelegate once;
    once = [&] {
        base.RemoveModifier(once);
        return 2.0f;
    };
    base.AddModifier(once);
    // The removal happens in the middle of the evaluation, yet the answer still counts in it: 4 ×
    // 2 = 8. The following call finds just live and gives 4.
    EXPECT_FLOAT_EQ(base.EvaluateValue(), 8.0f);
    EXPECT_FLOAT_EQ(base.EvaluateValue(), 4.0f);
}

class MovementController : public testing_support::EngineTest {
protected:
    // Fields are keyed by component name, then by field name, and override the defaults. The Step
    // belongs here because the controller is in Idle after a frame has run.
    void Start(const nlohmann::json& fields = nlohmann::json::object()) {
        rig.Build(fields);
        rig.Activate();
        Step();
    }
    // Records the name with the state's number, such as "any(1)" for Idle or "walk-enter(2)" for
    // Walk. The name is captured by value because the callback outlives this call.
    MovementStateCallback Listener(std::string name) {
        return [this, name](T type) { rec.Record(name, static_cast<int>(type)); };
    }
    MovementRig rig;
    EventRecorder rec;
};

TEST_F(MovementController, StartsInIdleAndTellsEveryListenerOfNoneFirst) {
    rig.Build();
    EXPECT_EQ(rig.controller->ActiveState(), T::None);
    // Registering for None subscribes to every state. It is done before Activate so that the very
    // first entry is heard too.
    rig.controller->AddStateTransitionListener(T::None, Listener("any"), MovementStateTransitionType::Both);
    rig.Activate();
    Step();
    EXPECT_EQ(rig.controller->ActiveState(), T::Idle);
    EXPECT_THAT(rec.Lines(), ElementsAre("any(1)"));  // nothing was left at start
    EXPECT_TRUE(rig.motor->motionInput);

    rec.Clear();
    PlayerMovementController& c = *rig.controller;
    const MovementStateCallback idleExit = Listener("idle-exit");
    c.AddStateTransitionListener(T::Idle, idleExit, MovementStateTransitionType::Exit);
    c.AddStateTransitionListener(T::Walk, Listener("walk-enter"), MovementStateTransitionType::Enter);
    EXPECT_TRUE(c.TrySetState(T::Walk));
    // The state being left reports before the one being entered, and within each half the listener
    // for every state comes before the one for that state.
    EXPECT_THAT(rec.Lines(), ElementsAre("any(1)", "idle-exit(1)", "any(2)", "walk-enter(2)"));

    rec.Clear();
    EXPECT_FALSE(c.TrySetState(T::Walk));  // already active
    EXPECT_FALSE(c.TrySetState(nullptr));
    // An unknown state is turned down with false here, while AddStateBlocker below throws for one.
    EXPECT_FALSE(c.TrySetState(static_cast<T>(42)));
    EXPECT_TRUE(rec.Lines().empty());

    // The callback was added for Exit; removing it for Both covers that registration as well.
    c.RemoveStateTransitionListener(T::Idle, idleExit, MovementStateTransitionType::Both);
    c.TrySetState(T::Idle);
    // Leaves Idle once more, which would record idle-exit if the listener were still there.
    c.TrySetState(T::Walk);
    EXPECT_EQ(rec.Count("idle-exit(1)"), 0u);
    EXPECT_THROW(c.AddStateTransitionListener(T::Idle, idleExit, static_cast<MovementStateTransitionType>(3)),
                 std::invalid_argument);
    EXPECT_THROW(c.AddStateBlocker(this, static_cast<T>(8)), std::out_of_range);

    EXPECT_EQ(c.GetStateOfType<CharacterGroundedState>(), rig.walk);  // first in type order
    EXPECT_EQ(c.GetStateOfType<CharacterJumpState>(), rig.jump);

    // Disabled, the controller lets go of the motor.
    c.SetEnabled(false);
    EXPECT_FALSE(rig.motor->motionInput);
}

TEST_F(MovementController, AStateStaysBlockedUntilEveryBlockerHasLetGo) {
    Start();
    PlayerMovementController& c = *rig.controller;
    // The integers are never read; their addresses serve as the blockers' identities.
    int stamina = 0, vitals = 0;
    c.AddStateBlocker(&stamina, T::Run);
    c.AddStateBlocker(&vitals, T::Run);
    // The same blocker counts twice, so it must let go twice. Run now has three entries: one from
    // stamina, two from vitals.
    c.AddStateBlocker(&vitals, T::Run);
    EXPECT_FALSE(rig.run->Enabled());
    c.RemoveStateBlocker(&stamina, T::Run);
    c.RemoveStateBlocker(&stamina, T::Run);  // not listed any more: nothing changes
    c.RemoveStateBlocker(&vitals, T::Run);
    // One vitals entry is left, and a single entry is enough to keep the state disabled.
    EXPECT_FALSE(rig.run->Enabled());
    c.RemoveStateBlocker(&vitals, T::Run);
    EXPECT_TRUE(rig.run->Enabled());

    // A blocked state cannot be entered; an active walk that is blocked leaves for idle.
    c.AddStateBlocker(&stamina, T::Crouch);
    EXPECT_FALSE(c.TrySetState(T::Crouch));
    // The stick is held forward so that the later change to Idle comes from the block and not from
    // missing input.
    rig.input->raw = {0, 1};
    ASSERT_TRUE(c.TrySetState(T::Walk));
    c.AddStateBlocker(&stamina, T::Walk);
    EXPECT_EQ(c.ActiveState(), T::Walk);  // blocking does not leave by itself
    // Lets the next Step ask the walk for motion, which is when it notices that it is disabled and
    // leaves.
    rig.motor->drive = true;
    Step();
    EXPECT_EQ(c.ActiveState(), T::Idle);
}

TEST_F(MovementController, BlockersPlacedBeforeStartHold) {
    rig.Build();
    int blocker = 0;
    // Placed while the controller has not started yet; starting must neither drop the entry nor
    // enable the state over it.
    rig.controller->AddStateBlocker(&blocker, T::Jump);
    rig.Activate();
    Step();
    EXPECT_FALSE(rig.jump->Enabled());
    rig.controller->RemoveStateBlocker(&blocker, T::Jump);
    EXPECT_TRUE(rig.jump->Enabled());
}

TEST_F(MovementController, MotionInputAsksTheActiveStateThenLetsItDecide) {
    Start();
    rig.motor->drive = true;
    rig.motor->grounded = false;
    Step();  // idle's answer and flags, then idle hands over to airborne
    // The answer and flags come from the state that was active when the motor asked. Idle still
    // answers in the frame that ends in Airborne, so gravity begins one frame later.
    EXPECT_FALSE(rig.motor->lastApplyGravity);
    EXPECT_TRUE(rig.motor->lastSnapToGround);
    EXPECT_EQ(rig.controller->ActiveState(), T::Airborne);
    Step();
    EXPECT_TRUE(rig.motor->lastApplyGravity);
    EXPECT_FALSE(rig.motor->lastSnapToGround);
}

TEST_F(MovementController, ATimedSpeedOverrideHoldsOnceAndComesBack) {
    Start({{"PlayerMovementController", {{"_speedMultiplier", 1.5}}}});
    PlayerMovementController& c = *rig.controller;
    ModifierDelegate half = [] { return 0.5f; };
    c.SpeedModifier().AddModifier(half);
    c.SetSpeed(0.5f, 2.9f);
    // The override replaces the base of 1.5, not the registered callbacks: 0.5 × 0.5 = 0.25.
    EXPECT_FLOAT_EQ(c.SpeedModifier().EvaluateValue(), 0.25f);  // registered modifiers keep working
    c.SetSpeed(0.1f, 1.0f);  // ignored while the first holds
    Simulate(2.0f);
    // Two seconds in, the first override of 2.9 s still holds. Had the second call been accepted,
    // the base would not be 0.5 here.
    EXPECT_FLOAT_EQ(c.SpeedModifier().BaseValue(), 0.5f);
    Simulate(1.0f);
    EXPECT_FLOAT_EQ(c.SpeedModifier().BaseValue(), 1.5f);
    // Three seconds have passed and the configured base is back: 1.5 × 0.5 = 0.75.
    EXPECT_FLOAT_EQ(c.SpeedModifier().EvaluateValue(), 0.75f);
    c.SetSpeed(0.2f, 0.5f);
    EXPECT_FLOAT_EQ(c.SpeedModifier().BaseValue(), 0.2f);
}

TEST_F(MovementController, AnOverrideWhoseWaitWasCutShortIsLiftedOnEnable) {
    Start();
    PlayerMovementController& c = *rig.controller;
    c.SetSpeed(0.5f, 2.9f);
    Simulate(1.0f);
    rig.root->SetActive(false);  // ends the wait
    Simulate(3.0f);
    // Four seconds have passed, more than the 2.9 asked for, but the wait that would have restored
    // the base ended with the deactivation.
    EXPECT_FLOAT_EQ(c.SpeedModifier().BaseValue(), 0.5f);
    rig.root->SetActive(true);
    EXPECT_FLOAT_EQ(c.SpeedModifier().BaseValue(), 1.0f);
    // Would be ignored if the interrupted override still counted as holding.
    c.SetSpeed(0.3f, 1.0f);  // later overrides work again
    EXPECT_FLOAT_EQ(c.SpeedModifier().BaseValue(), 0.3f);
    Simulate(1.1f);
    EXPECT_FLOAT_EQ(c.SpeedModifier().BaseValue(), 1.0f);

    // Only disabling the controller leaves the wait running; a permanent override is never lifted.
    c.SetSpeed(0.4f, 0.5f);
    c.SetEnabled(false);
    Simulate(0.6f);
    EXPECT_FLOAT_EQ(c.SpeedModifier().BaseValue(), 1.0f);
    c.SetEnabled(true);
    // A duration of 0 makes the override permanent, so switching the root off and on below must
    // leave it alone.
    c.SetSpeed(0.7f, 0.0f);
    rig.root->SetActive(false);
    rig.root->SetActive(true);
    EXPECT_FLOAT_EQ(c.SpeedModifier().BaseValue(), 0.7f);
}

TEST_F(MovementController, StepCycleFollowsDistanceAndTurning) {
    Start();
    int steps = 0;
    rig.controller->StepCycleEnded.Add([&] { ++steps; });
    // Walking at 2 units per second with 1.2 m steps: a step about every 0.6 s.
    rig.input->raw = {0, 1};
    rig.motor->velocity = {0, 0, 2};
    // The motor does not ask by itself, so the loop below asks exactly once a frame and the
    // velocity stays at the value set here.
    rig.motor->drive = false;
    ASSERT_TRUE(rig.controller->TrySetState(T::Walk));
    auto drive = [&](float seconds) {
        for (float t = 0; t < seconds; t += FRAME) {
            bool g, s;
            Step();
            rig.motor->motionInput(rig.motor->velocity, g, s);
        }
    };
    drive(1.0f);  // the step length grows from 1 to 1.2
    // Drops the steps taken while the step length was still changing.
    steps = 0;
    drive(6.0f);
    // 6 s at 0.6 s a step is 10; the tolerance covers where in the cycle the count began.
    EXPECT_NEAR(steps, 10, 1);
    EXPECT_GE(rig.controller->StepCycle(), 0.0f);
    EXPECT_LT(rig.controller->StepCycle(), 1.0f);

    // Turning on the spot: at most 0.8 × 1.75 units of step per second, whatever the turn speed.
    rig.input->raw = {0, 0};
    rig.motor->velocity = {0, 0, 0};
    ASSERT_TRUE(rig.controller->TrySetState(T::Idle));
    rig.motor->turnSpeed = 90;
    drive(1.0f);  // step length 1 again
    steps = 0;
    drive(10.0f);
    // 0.8 × 1.75 = 1.4 units a second, so 10 s at a step length of 1 gives 14 steps.
    EXPECT_NEAR(steps, 14, 1);

    // Nothing moves the cycle in the air.
    rig.motor->grounded = false;
    const float cycle = rig.controller->StepCycle();
    bool g, s;
    Step();
    rig.controller->GetMotionInput({}, g, s);
    EXPECT_FLOAT_EQ(rig.controller->StepCycle(), cycle);
}

namespace {
// Writes the record to bytes and reads it back, so a test sees just what survives serialization.
// The caller owns the result and checks it for null.
std::unique_ptr<engine::SaveRecord> ThroughArchive(const engine::SaveRecord& record) {
    engine::ArchiveWriter w;
    w.WriteRecord(&record);
    return engine::ArchiveReader(w.Bytes()).ReadRecord();
}
// A record as a slot gives it back.
PlayerMovementController::SaveData& Saved(T type) {
    static PlayerMovementController::SaveData data;
    data.ActiveState = type;
    return data;
}
}  // namespace

TEST_F(MovementController, ALoadedStateIsEnteredAsATransitionOnceStarted) {
    Start();
    rig.input->raw = {0, 1};
    rig.controller->TrySetState(T::Walk);
    auto record = ThroughArchive(*rig.controller->SaveMembers());
    ASSERT_NE(record, nullptr);

    MovementRig other;
    other.Build({}, "other");
    other.Activate();
    Step();
    other.motor->height = 1.5f;  // walk's entry restores the full height
    other.controller->AddStateTransitionListener(T::None, Listener("any"), MovementStateTransitionType::Both);
    other.controller->LoadMembers(*record);
    EXPECT_EQ(other.controller->ActiveState(), T::Walk);
    EXPECT_FLOAT_EQ(other.motor->height, 2.0f);
    // The load ran an ordinary transition at once, leaving Idle and entering Walk, without waiting
    // for a frame.
    EXPECT_THAT(rec.Lines(), ElementsAre("any(1)", "any(2)"));

    // Loading the state it is in changes nothing.
    rec.Clear();
    other.controller->LoadMembers(*record);
    EXPECT_TRUE(rec.Lines().empty());
}

TEST_F(MovementController, ARecordAppliedBeforeStartIsEnteredAtStart) {
    rig.Build();
    rig.controller->AddStateTransitionListener(T::None, Listener("any"), MovementStateTransitionType::Both);
    rig.controller->LoadMembers(Saved(T::Crouch));
    // The loaded state is not entered yet, but a save made now must already report it.
    EXPECT_EQ(static_cast<PlayerMovementController::SaveData&>(*rig.controller->SaveMembers()).ActiveState, T::Crouch);
    Step();  // a little game time, so the crouch cooldown allows it
    rig.Activate();
    Step();
    EXPECT_EQ(rig.controller->ActiveState(), T::Crouch);
    EXPECT_FLOAT_EQ(rig.motor->height, 1.0f);
    // A single line: the controller starts straight in Crouch, without passing through Idle.
    EXPECT_THAT(rec.Lines(), ElementsAre("any(5)"));
}

TEST_F(MovementController, ALoadedStateThatCannotBeEnteredLeavesIdleAndABadValueIsRefused) {
    struct Case {
        const char* name;
        T saved;
        bool started;
        T expected;
    };
    const Case cases[] = {
        {"crouch under a ceiling, before start", T::Crouch, false, T::Idle},
        {"crouch under a ceiling, after start", T::Crouch, true, T::Idle},
        {"airborne on the ground", T::Airborne, true, T::Idle},
        {"out of range", static_cast<T>(99), true, T::Walk},
        {"none", T::None, true, T::Walk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MovementRig r;
        r.Build();
        // Accepts heights from 2 up, so crouching down to 1 is refused.
        r.motor->canSetHeight = [](float h) { return h >= 2.0f; };
        r.input->raw = {0, 1};
        if (!c.started) r.controller->LoadMembers(Saved(c.saved));
        r.Activate();
        Step();
        if (c.started) {
            // Walk is the state to tell the outcomes apart: a valid state that cannot be entered
            // ends in Idle, while None or an out-of-range value is refused and leaves Walk
            // untouched.
            r.controller->TrySetState(T::Walk);
            r.controller->LoadMembers(Saved(c.saved));
        }
        EXPECT_EQ(r.controller->ActiveState(), c.expected);
        r.root->SetActive(false);
    }
    EXPECT_TRUE(log.Contains("The movement controller refused a saved state of value 99."));
}
