/*
 * Plays through movement on real content instead of fakes: SetUp loads the course, Spawn puts an
 * instance of the player template on it, and the test holds touch controls while simulated time
 * runs. Entered states collect in `states`, so a test can check the whole path and not just the
 * last state. The touch controls are static, which is why they are released both before and after
 * a test.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "character/Camera/CharacterLookHandler.h"
#include "character/Character/FPSPlayer.h"
#include "character/Movement/CharacterControllerMotor.h"
#include "character/Movement/PlayerMovementController.h"
#include "engine/Content/Instantiate.h"
#include "engine/Content/Resources.h"
#include "engine/Content/SceneLoader.h"
#include "engine/Content/StartupHooks.h"
#include "engine/Content/Template.h"
#include "engine/Input/TouchControls.h"
#include "engine/Math/Quat.h"
#include "tests/support/EngineTest.h"

using engine::TouchControls;
using engine::Vector3;

namespace {

const char* StateName(MovementStateType type) {
    // Indexed by the enum's value, so the order here must follow the enum's; a new state needs its
    // name at its own index.
    static const char* names[] = {"None", "Idle", "Walk", "Run", "Slide", "Crouch", "Jump", "Airborne"};
    return names[static_cast<int>(type)];
}

}  // namespace

// The shipped player template on the shipped course, driven by the same touch controls a player uses.
class PlayerCourseTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        engine::StartupHooks::ResetForTests();
        engine::StartupHooks::RunAll();
        ASSERT_NE(engine::SceneLoader::Load("Course"), nullptr);
        TouchControls::ReleaseAll();
    }
    void TearDown() override {
        TouchControls::ReleaseAll();
        EngineTest::TearDown();
    }

    void Spawn(const Vector3& at, float yaw = 0.0f) {
        auto* original = engine::Resources::Load<engine::Template>("Player/FPSPlayer");
        ASSERT_NE(original, nullptr);
        engine::SceneObject* object = engine::Instantiate(*original, at, engine::Quat::Euler(0.0f, yaw, 0.0f));
        player = object->GetComponent<FPSPlayer>();
        motor = object->GetComponent<CharacterControllerMotor>();
        controller = object->GetComponent<PlayerMovementController>();
        look = object->GetComponent<CharacterLookHandler>();
        ASSERT_TRUE(player && motor && controller && look);
        // Listening starts before the first frame is stepped, so the entry into Idle is recorded
        // too. `None` stands for every state here: Idle, Walk and Run all arrive through this one
        // listener.
        controller->AddStateTransitionListener(
            MovementStateType::None, entered = [this](MovementStateType t) { states.push_back(StateName(t)); },
            MovementStateTransitionType::Enter);
        Step(2);
    }
    Vector3 Feet() const { return player->GetTransform().Position(); }

    FPSPlayer* player = nullptr;
    CharacterControllerMotor* motor = nullptr;
    PlayerMovementController* controller = nullptr;
    CharacterLookHandler* look = nullptr;
    MovementStateCallback entered;
    std::vector<std::string> states;
};

TEST_F(PlayerCourseTest, WalksRunsAndStopsOnFlatGround) {
    Spawn({0, 0, 0});
    EXPECT_EQ(controller->ActiveState(), MovementStateType::Idle);
    EXPECT_TRUE(motor->IsGrounded());

    TouchControls::SetAxis("Vertical", 1.0f);
    Simulate(1.0f);
    EXPECT_EQ(controller->ActiveState(), MovementStateType::Walk);
    // Speed along the ground, with y left out; 3.2 to 3.8 passes.
    EXPECT_NEAR(glm::length(Vector3(motor->Velocity().x, 0, motor->Velocity().z)), 3.5f, 0.3f);

    TouchControls::SetKey("Left Shift", true);
    Simulate(1.0f);
    EXPECT_EQ(controller->ActiveState(), MovementStateType::Run);
    EXPECT_NEAR(glm::length(Vector3(motor->Velocity().x, 0, motor->Velocity().z)), 6.0f, 0.4f);

    TouchControls::ReleaseAll();
    Simulate(1.0f);
    EXPECT_EQ(controller->ActiveState(), MovementStateType::Idle);
    // At full speed a second of walking and one of running would cover 3.5 + 6 = 9.5; the bound of
    // 6 leaves room for speeding up.
    EXPECT_GT(Feet().z, 6.0f);
    // Letting go of the stick and the run key together still leads through Walk on the way to
    // Idle.
    EXPECT_THAT(states, testing::ElementsAre("Idle", "Walk", "Run", "Walk", "Idle"));
}
