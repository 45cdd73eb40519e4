#include <gmock/gmock.h>

#include <cmath>

#include "engine/Core/Time.h"
#include "tests/character/MovementRig.h"

using movement_testing::MovementRig;
using testing::ElementsAre;
using T = MovementStateType;

// The rig driven as the real motor drives the controller: once a frame, the motor asks for the
// velocity and takes it (nothing obstructs the stub).
class MovementStates : public testing_support::EngineTest {
protected:
    void Start(const nlohmann::json& fields = nlohmann::json::object()) {
        rig.Build(fields);
        rig.motor->drive = true;
        rig.Activate();
        Step();
    }
    // Runs frames until the state is active or the time is up; true when it became active.
    bool RunUntil(T state, float seconds = 2.0f) {
        for (float t = 0; t < seconds; t += FRAME) {
            if (rig.controller->ActiveState() == state) return true;
            Step();
        }
        return rig.controller->ActiveState() == state;
    }
    PlayerMovementController& C() { return *rig.controller; }
    MovementRig rig;
};

// Speeds that make every state reachable, as the player template has them.
static const nlohmann::json REACHABLE = {
    {"CharacterWalkState", {{"_forwardSpeed", 3.5}}},
    {"CharacterRunState", {{"_forwardSpeed", 6}, {"_minRunSpeed", 3}}},
    {"CharacterJumpState", {{"_jumpsCount", 1}}},
    {"CharacterSlideState",
     {{"_slideSpeed", {{0, 1}, {1, 0}}}, {"_slideEnterSpeed", {{0, 0.5}, {10, 1}}}}},
};

TEST_F(MovementStates, GroundedStatesPickTheirSpeedByStickDirection) {
    Start({{"CharacterWalkState", {{"_forwardSpeed", 4}, {"_sideSpeed", 3}, {"_backSpeed", 2}}}});
    struct Case {
        engine::Vector2 raw;
        engine::Vector3 expected;
    };
    const Case cases[] = {
        {{0, 1}, {0, 0, 4}},            // forward
        {{1, 0}, {3, 0, 0}},            // sideways
        {{0, -1}, {0, 0, -2}},          // back
        {{1, -1}, {1.41421f, 0, -1.41421f}},  // back wins over sideways
        {{0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        rig.input->raw = c.raw;
        const engine::Vector3 v = rig.walk->GetTargetVelocity(rig.input->MovementInput(), {});
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(v.z, c.expected.z, 1e-4f);
    }

    // The velocity eases towards the target at the acceleration, scaled by the speed group.
    rig.input->raw = {0, 1};
    ModifierDelegate half = [] { return 0.5f; };
    C().SpeedModifier().AddModifier(half);
    const engine::Vector3 v = rig.walk->UpdateVelocity({0, 0, 0}, 0.1f);
    EXPECT_NEAR(v.z, 2.0f * 0.8f, 1e-5f);  // target 4 × 0.5, t = 8 × 0.1
    rig.input->raw = {0, 0};
    EXPECT_NEAR(rig.walk->UpdateVelocity({0, 0, 1}, 0.05f).z, 0.5f, 1e-5f);  // deceleration 10 × 0.05
}

TEST_F(MovementStates, IdleWalksOnInputAndStopsItself) {
    Start();
    rig.motor->height = 1.2f;
    rig.input->raw = {0, 1};
    ASSERT_TRUE(RunUntil(T::Walk));
    EXPECT_FLOAT_EQ(rig.motor->height, 2.0f);
    Simulate(1.0f);
    EXPECT_NEAR(rig.motor->velocity.z, 2.5f, 0.01f);  // the default walking speed
    rig.input->raw = {0, 0};
    ASSERT_TRUE(RunUntil(T::Idle));
    EXPECT_GE(rig.input->usedRun, 1);  // idle's entry drops a run request
    Simulate(1.0f);
    EXPECT_FLOAT_EQ(glm::length(rig.motor->velocity), 0.0f);  // idle reaches zero exactly
}

TEST_F(MovementStates, RunStartsOnlyAboveItsMinimumSpeedAndForward) {
    // With the code's own speeds a walk never gets fast enough to run.
    Start();
    rig.input->raw = {0, 1};
    rig.input->run = true;
    ASSERT_TRUE(RunUntil(T::Walk));
    EXPECT_FALSE(RunUntil(T::Run, 2.0f));

    struct Case {
        const char* name;
        engine::Vector2 raw;
        float speed;
        bool valid;
    };
    const Case cases[] = {
        {"fast forward", {0, 1}, 3.5f, true},
        {"at the minimum", {0, 1}, 3.0f, false},
        {"forward-left past 0.9", {-0.95f, 0.3f}, 3.5f, false},
        {"backwards", {0, -1}, 3.5f, false},
        {"no stick", {0, 0}, 3.5f, false},
    };
    rig.motor->drive = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.input->raw = c.raw;
        rig.motor->velocity = {0, 0, c.speed};
        EXPECT_EQ(rig.run->IsValid(), c.valid);
    }
}

TEST_F(MovementStates, RunningNeedsTheRunKeyAndLeavesWhenBlocked) {
    Start(REACHABLE);
    rig.input->raw = {0, 1};
    ASSERT_TRUE(RunUntil(T::Walk));
    Simulate(1.0f);
    rig.input->run = true;
    ASSERT_TRUE(RunUntil(T::Run));
    Simulate(1.0f);
    EXPECT_NEAR(rig.motor->velocity.z, 6.0f, 0.05f);
    rig.input->run = false;  // the key let go: back to walking
    ASSERT_TRUE(RunUntil(T::Walk));

    rig.input->run = true;
    ASSERT_TRUE(RunUntil(T::Run));
    int stamina = 0;
    C().AddStateBlocker(&stamina, T::Run);
    ASSERT_TRUE(RunUntil(T::Walk));
    Simulate(0.5f);
    EXPECT_EQ(C().ActiveState(), T::Walk);
}

TEST_F(MovementStates, CrouchLowersKeepsItsCooldownAndStandsUp) {
    Start();
    rig.input->crouch = true;
    ASSERT_TRUE(RunUntil(T::Crouch));
    EXPECT_FLOAT_EQ(rig.motor->height, 1.0f);
    EXPECT_THAT(rig.audio->lines, ElementsAre("Play(1)"));  // at the torso
    const float entered = engine::Time::GameTime();

    // Released at once, the crouch still holds for two cooldowns, then stands up into idle.
    rig.input->crouch = false;
    ASSERT_TRUE(RunUntil(T::Idle));
    EXPECT_GE(engine::Time::GameTime() - entered, 0.6f);
    EXPECT_FLOAT_EQ(rig.motor->height, 2.0f);
    EXPECT_THAT(rig.audio->lines, ElementsAre("Play(1)", "Play(1)"));
    EXPECT_GE(rig.input->usedCrouch, 1);

    // Held, it stays; under a ceiling it cannot start.
    rig.input->crouch = true;
    ASSERT_TRUE(RunUntil(T::Crouch));
    Simulate(1.0f);
    EXPECT_EQ(C().ActiveState(), T::Crouch);
    rig.input->jump = true;  // jump or run stands up
    ASSERT_TRUE(RunUntil(T::Idle));
    EXPECT_FALSE(rig.input->jump);  // consumed on standing up

    rig.motor->canSetHeight = [](float h) { return h >= 2.0f; };
    rig.input->crouch = true;
    EXPECT_FALSE(RunUntil(T::Crouch, 1.0f));
}

TEST_F(MovementStates, JumpingNeedsACountAndLaunchesToTheJumpHeight) {
    // The code's default count is 0: no jump until content gives one.
    Start();
    rig.input->jump = true;
    EXPECT_FALSE(RunUntil(T::Jump, 0.5f));

    MovementRig& r = rig;
    r.root->SetActive(false);
    r = MovementRig();
    Start(REACHABLE);
    rig.motor->drive = false;
    rig.input->jump = true;
    ASSERT_TRUE(C().TrySetState(T::Jump));
    EXPECT_EQ(rig.input->usedJump, 1);
    EXPECT_THAT(rig.audio->lines, ElementsAre("Play(1)"));
    // √(2 × 1 × 21) upwards less half a frame of gravity; the horizontal speed is kept.
    const float launch = std::sqrt(2.0f * 21.0f) - 0.5f * 21.0f * FRAME;
    const engine::Vector3 v = rig.jump->UpdateVelocity({1, 0, 2}, FRAME);
    EXPECT_NEAR(v.y, launch, 1e-3f);
    EXPECT_FLOAT_EQ(v.x, 1);
    EXPECT_FLOAT_EQ(v.z, 2);
    rig.motor->SetGrounded(false, engine::Time::GameTime());
    bool g, s;
    // Asked again in the same frame, it is still the launch frame.
    EXPECT_NEAR(C().GetMotionInput({1, 0, 2}, g, s).y, launch, 1e-3f);
    EXPECT_FALSE(g);  // the jump frame itself has no gravity and no ground snap
    EXPECT_FALSE(s);
    EXPECT_EQ(C().ActiveState(), T::Airborne);  // a jump lasts one frame
    rig.input->jump = true;
    EXPECT_FALSE(rig.jump->IsValid());  // its one jump is spent

    // Landing gives the jumps back after the cooldown.
    rig.motor->SetGrounded(true, engine::Time::GameTime());
    EXPECT_FALSE(rig.jump->IsValid());
    Simulate(0.35f);
    EXPECT_TRUE(rig.jump->IsValid());

    // A launch that kept the ground (it ran into walkable ground): the next frame falls under
    // gravity without a second launch, and the jump ends on the ground as a landing.
    ASSERT_TRUE(C().TrySetState(T::Jump));
    EXPECT_NEAR(C().GetMotionInput({0, 0, 0}, g, s).y, launch, 1e-3f);
    EXPECT_EQ(C().ActiveState(), T::Jump);
    Step();
    EXPECT_EQ(C().GetMotionInput({0, 5, 0}, g, s), engine::Vector3(0, 5, 0));
    EXPECT_TRUE(g);
    EXPECT_EQ(C().ActiveState(), T::Idle);
    EXPECT_EQ(rig.jump->JumpsCountLeft(), 1);
    EXPECT_FALSE(rig.jump->IsValid());  // the landing's cooldown
}

TEST_F(MovementStates, LeavingALedgeKeepsTheGroundJumpOnlyForTheCoyoteTime) {
    struct Case {
        const char* name;
        float waited;
        int leftAfterJump;
    };
    const Case cases[] = {{"within the coyote time", 0.05f, 1}, {"after it", 0.2f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig = MovementRig();
        Start({{"CharacterJumpState", {{"_jumpsCount", 2}}}});
        rig.motor->drive = false;
        Simulate(0.5f);  // past the cooldown of the first grounding
        rig.motor->SetGrounded(false, engine::Time::GameTime());
        Simulate(c.waited);
        ASSERT_TRUE(C().TrySetState(T::Jump));
        EXPECT_EQ(rig.jump->JumpsCountLeft(), c.leftAfterJump);
        rig.root->SetActive(false);
    }
}

TEST_F(MovementStates, AirborneCapsTheFallBouncesOffCeilingsAndLands) {
    Start(REACHABLE);
    rig.motor->drive = false;
    rig.motor->grounded = false;
    rig.motor->simulatedVelocity = engine::Vector3(3, 0, 0);
    ASSERT_TRUE(C().TrySetState(T::Airborne));
    EXPECT_FLOAT_EQ(rig.airborne->UpdateVelocity({0, -60, 0}, FRAME).y, -50);
    rig.motor->collisionFlags = engine::CollisionFlags::Above;
    EXPECT_FLOAT_EQ(rig.airborne->UpdateVelocity({0, 4, 0}, FRAME).y, -2);
    rig.motor->collisionFlags = engine::CollisionFlags::None;
    // The take-off speed is kept; on the landing frame 0.8 of it.
    EXPECT_NEAR(rig.airborne->UpdateVelocity({3, 0, 0}, FRAME).x, 3, 1e-4f);
    rig.motor->grounded = true;
    EXPECT_NEAR(rig.airborne->UpdateVelocity({3, 0, 0}, FRAME).x, 2.4f, 1e-4f);

    struct Case {
        const char* name;
        engine::Vector3 velocity;
        engine::Vector2 raw;
        bool run, crouch;
        T expected;
    };
    const Case cases[] = {
        {"standing still", {0, 0, 0}, {0, 0}, false, false, T::Idle},
        {"moving", {0, 0, 2.5f}, {0, 1}, false, false, T::Walk},
        {"fast with run", {0, 0, 5}, {0, 1}, true, false, T::Run},
        {"fast with crouch", {0, 0, 5}, {0, 1}, false, true, T::Slide},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.motor->grounded = false;
        if (C().ActiveState() != T::Airborne) {
            ASSERT_TRUE(C().TrySetState(T::Airborne));
        }
        rig.motor->grounded = true;
        rig.motor->velocity = c.velocity;
        rig.input->raw = c.raw;
        rig.input->run = c.run;
        rig.input->crouch = c.crouch;
        rig.airborne->UpdateLogic();
        EXPECT_EQ(C().ActiveState(), c.expected);
    }

    // In the air without a stick, a crouch request is dropped.
    rig.motor->grounded = false;
    rig.input->raw = {0, 0};
    rig.input->crouch = false;
    ASSERT_TRUE(C().TrySetState(T::Airborne));
    rig.input->crouch = true;
    rig.airborne->UpdateLogic();
    EXPECT_FALSE(rig.input->crouch);
}

TEST_F(MovementStates, ASlideStartsFromARunCarriesAnImpulseAndEnds) {
    Start(REACHABLE);
    rig.input->raw = {0, 1};
    rig.input->run = true;
    ASSERT_TRUE(RunUntil(T::Run, 3.0f));
    Simulate(1.0f);
    rig.audio->lines.clear();
    rig.input->crouch = true;
    ASSERT_TRUE(RunUntil(T::Slide));
    EXPECT_FLOAT_EQ(rig.motor->height, 1.0f);
    EXPECT_THAT(rig.audio->lines, ElementsAre("StartLoop(2,0.3)"));  // at the feet
    EXPECT_FALSE(rig.input->run);  // consumed on entry

    // The impulse fades along its curve; once slow, a held stick crouches.
    rig.input->crouch = false;
    ASSERT_TRUE(RunUntil(T::Crouch, 3.0f));
    EXPECT_THAT(rig.audio->lines, testing::Contains("StopLoop(7)"));
}

TEST_F(MovementStates, ASlideFromTheAirHasAThirdOfTheImpulse) {
    Start(REACHABLE);
    rig.motor->drive = false;
    auto impulse = [&](T from) {
        if (from == T::Airborne) {
            rig.motor->grounded = false;
            EXPECT_TRUE(C().TrySetState(T::Airborne));
            rig.motor->grounded = true;
        } else if (C().ActiveState() != T::Idle) {
            EXPECT_TRUE(C().TrySetState(T::Idle));
        }
        rig.motor->velocity = rig.motor->simulatedVelocity.emplace(0, 0, 6);
        EXPECT_TRUE(C().TrySetState(T::Slide));
        return rig.slide->UpdateVelocity({0, 0, 0}, 1.0f).z;  // h clamps to 1: the full target
    };
    const float ground = impulse(T::Idle);
    EXPECT_GT(ground, 0);
    EXPECT_NEAR(impulse(T::Airborne), ground * 0.33f, 1e-3f);

    // Too slow to slide.
    rig.motor->velocity = {0, 0, 3.9f};
    EXPECT_FALSE(rig.slide->IsValid());
}

TEST_F(MovementStates, AJumpPressedEarlyInASlideWaitsForTheFifthOfASecond) {
    Start(REACHABLE);
    rig.motor->drive = false;
    rig.motor->velocity = {0, 0, 6};
    ASSERT_TRUE(C().TrySetState(T::Slide));
    const float began = engine::Time::GameTime();
    rig.input->jump = true;
    bool g, s;
    while (C().ActiveState() == T::Slide && engine::Time::GameTime() - began < 1.0f) {
        Step();
        C().GetMotionInput(rig.motor->velocity, g, s);
        rig.input->jump = false;  // pressed once, then released: the slide remembers
    }
    EXPECT_EQ(C().ActiveState(), T::Jump);
    EXPECT_GT(engine::Time::GameTime() - began, 0.2f);
    EXPECT_LT(engine::Time::GameTime() - began, 0.25f);
}
