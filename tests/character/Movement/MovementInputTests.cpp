/*
 * Checks how the player's movement input turns stick axes and keys into a movement vector and into
 * run, crouch and jump requests. Tests set the controls through TouchControls, let a Step poll
 * them, and then read the input's getters; a value set without a Step has not been read yet.
 * Requests can also be written directly and are withdrawn by the Use calls. Whether the input is
 * enabled depends on its mode: always, by hand, or through the context on top of the InputManager.
 */
#include <gmock/gmock.h>

#include <glm/geometric.hpp>

#include "character/Character/Character.h"
#include "character/Movement/FPSMovementInput.h"
#include "engine/Input/TouchControls.h"
#include "engine/Math/Quat.h"
#include "foundation/Input/InputManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/PointCharacter.h"

using engine::SceneObject;
using engine::TouchControls;
using engine::Vector3;

namespace {

using MovingCharacter = testing_support::PointCharacter;

}  // namespace

// The movement input on a child of the player's root, switched by a walking context unless a test picks
// another enable mode.
class MovementInputTest : public testing_support::EngineTest {
protected:
    // The walking context lists the input's type, which is what enables the input once that
    // context is pushed.
    void SetUp() override {
        InputManager::CreateInstance();
        manager = InputManager::Instance();
        walking.AddBehaviourType<FPSMovementInput>();
    }
    void TearDown() override {
        // The controls are static, so a key or axis left held would carry over into the next test.
        TouchControls::ReleaseAll();
        EngineTest::TearDown();
    }
    FPSMovementInput& Build(InputEnableMode mode = InputEnableMode::BasedOnContext) {
        root = SceneObject::Create("player");
        // Kept inactive while it is assembled, so that the enable mode is already chosen when the
        // input wakes up.
        root->SetActive(false);
        root->AddComponent<MovingCharacter>();
        SceneObject* inputs = SceneObject::Create("inputs", &root->GetTransform());
        input = inputs->AddComponent<FPSMovementInput>();
        input->SetEnableMode(mode);
        root->SetActive(true);
        Step();
        return *input;
    }
    static void Move(float x, float y) {
        TouchControls::SetAxis("Horizontal", x);
        TouchControls::SetAxis("Vertical", y);
    }

    InputManager* manager = nullptr;
    InputContext walking;
    SceneObject* root = nullptr;
    FPSMovementInput* input = nullptr;
};

TEST_F(MovementInputTest, TheMovementVectorFollowsTheRootAndIsNeverLongerThanOne) {
    struct Case {
        float x, y;
        float yaw, scale;
        Vector3 expected;
    };
    // The input is turned by the root's yaw, multiplied by its scale and then limited to length 1.
    // A yaw of 90 turns forward into +x; at scale 2, 0.3 becomes 0.6, while 0.8 would become 1.6
    // and is cut to 1.
    for (const Case& c : {Case{1.0f, 1.0f, 0.0f, 1.0f, glm::normalize(Vector3(1.0f, 0.0f, 1.0f))},
                          Case{0.5f, 0.0f, 0.0f, 1.0f, Vector3(0.5f, 0.0f, 0.0f)},
                          Case{0.0f, 1.0f, 90.0f, 1.0f, Vector3(1.0f, 0.0f, 0.0f)},
                          Case{0.3f, 0.0f, 0.0f, 2.0f, Vector3(0.6f, 0.0f, 0.0f)},
                          Case{0.0f, 0.8f, 0.0f, 2.0f, Vector3(0.0f, 0.0f, 1.0f)}}) {
        Build(InputEnableMode::AlwaysEnabled);
        root->GetTransform().SetRotation(engine::Quat::Euler(0.0f, c.yaw, 0.0f));
        root->GetTransform().SetLocalScale(Vector3(c.scale));
        Move(c.x, c.y);
        Step();
        // The raw value stays as the stick gave it, even for (1, 1), which is longer than 1.
        EXPECT_EQ(input->RawMovementInput(), engine::Vector2(c.x, c.y));
        const Vector3 got = input->MovementInput();
        EXPECT_NEAR(glm::length(got - c.expected), 0.0f, 1e-5f)
            << c.x << "," << c.y << " yaw " << c.yaw << " scale " << c.scale;
        // Removed at once because the next case builds a new player.
        SceneObject::DestroyImmediate(root);
    }
}

TEST_F(MovementInputTest, AHeldJumpIsRequestedForItsReleaseDelayThenOnlyOnANewPress) {
    Build(InputEnableMode::AlwaysEnabled);
    TouchControls::SetKey("Space", true);
    Step();
    EXPECT_TRUE(input->JumpInput());
    Step(2);
    EXPECT_TRUE(input->JumpInput()) << "within 0.05 s";
    Step(2);
    EXPECT_FALSE(input->JumpInput());
    Simulate(1.0f);
    EXPECT_FALSE(input->JumpInput()) << "held is not pressed again";

    TouchControls::SetKey("Space", false);
    // A frame with the key up separates the two presses; the next one then counts as new.
    Step();
    TouchControls::SetKey("Space", true);
    Step();
    EXPECT_TRUE(input->JumpInput());
    input->UseJumpInput();
    EXPECT_FALSE(input->JumpInput());
    Step();
    EXPECT_FALSE(input->JumpInput()) << "consumed, and the key did not go down again";
}

TEST_F(MovementInputTest, KeysCountWhileHeldAndWrittenRequestsStayUntilConsumed) {
    Build(InputEnableMode::AlwaysEnabled);
    TouchControls::SetKey("Left Shift", true);
    TouchControls::SetKey("C", true);
    Step();
    EXPECT_TRUE(input->RunInput());
    EXPECT_TRUE(input->CrouchInput());
    TouchControls::SetKey("Left Shift", false);
    TouchControls::SetKey("C", false);
    Step();
    EXPECT_FALSE(input->RunInput());
    EXPECT_FALSE(input->CrouchInput());

    input->SetRunInput(true);
    input->SetCrouchInput(true);
    // The keys are up during these frames, and polling them must not clear a request that was
    // written.
    Step(10);
    EXPECT_TRUE(input->RunInput()) << "latched past the key";
    EXPECT_TRUE(input->CrouchInput());
    input->UseRunInput();
    input->UseCrouchInput();
    EXPECT_FALSE(input->RunInput());
    EXPECT_FALSE(input->CrouchInput());
    input->SetRunInput(true);
    // Writing false withdraws a request just as consuming it does.
    input->SetRunInput(false);
    EXPECT_FALSE(input->RunInput());
}

TEST_F(MovementInputTest, EnablingOrDisablingClearsEveryRequest) {
    Build(InputEnableMode::Manual);
    EXPECT_FALSE(input->Enabled()) << "manual: left disabled at registration";
    input->SetEnabled(true);
    Step();
    // Starts from an enabled input, so both passes are real changes. The second writes its
    // requests while the input is disabled and sees enabling drop them.
    for (bool enable : {false, true}) {
        input->SetRunInput(true);
        input->SetCrouchInput(true);
        input->SetJumpInput(true);
        input->SetEnabled(enable);
        EXPECT_FALSE(input->RunInput()) << enable;
        EXPECT_FALSE(input->CrouchInput()) << enable;
        EXPECT_FALSE(input->JumpInput()) << enable;
    }
}

TEST_F(MovementInputTest, TheContextSwitchesTheInputAndAMenuStopsItsPollingButNotItsRoutine) {
    Build();
    EXPECT_FALSE(input->Enabled()) << "the stand-in default context lists nothing";
    manager->PushContext(&walking);
    EXPECT_TRUE(input->Enabled());
    Move(0.0f, 1.0f);
    Step();
    EXPECT_EQ(input->RawMovementInput(), engine::Vector2(0.0f, 1.0f));

    // In and out of a menu five times: one routine still, and nothing is read inside the menu.
    InputContext menu;
    for (int i = 0; i < 5; ++i) {
        manager->PushContext(&menu);
        Step(3);
        EXPECT_FALSE(input->Enabled());
        // The axis is still held at 1; the zero comes from the input being disabled.
        EXPECT_EQ(input->RawMovementInput(), engine::Vector2(0.0f)) << "the player does not walk in menus";
        manager->PopContext(&menu);
        Step();
        // Move was not called again: one polled frame picks the held axis up.
        EXPECT_EQ(input->RawMovementInput(), engine::Vector2(0.0f, 1.0f));
    }
    // A routine started on each return from the menu would have piled up here.
    EXPECT_EQ(input->RunningRoutineCount(), 1u);

    // Deactivating the object does end the routine, unlike disabling the input. Reactivating
    // starts one again, and the walking context still on the stack keeps the input enabled.
    root->SetActive(false);
    EXPECT_EQ(input->RunningRoutineCount(), 0u);
    root->SetActive(true);
    Step();
    EXPECT_EQ(input->RunningRoutineCount(), 1u);
    EXPECT_EQ(input->RawMovementInput(), engine::Vector2(0.0f, 1.0f));
}
