#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "character/Camera/CharacterLookHandler.h"
#include "character/Character/FPSPlayer.h"
#include "character/Movement/CharacterControllerMotor.h"
#include "character/Movement/MovementStateTypeUtils.h"
#include "character/Movement/PlayerMovementController.h"
#include "engine/Content/Instantiate.h"
#include "engine/Content/Resources.h"
#include "engine/Content/SceneLoader.h"
#include "engine/Content/StartupHooks.h"
#include "engine/Content/Template.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Input/TouchControls.h"
#include "engine/Math/Quat.h"
#include "engine/Serialization/Archive.h"
#include "foundation/Input/InputContext.h"
#include "foundation/Input/InputManager.h"
#include "foundation/Options/GraphicsOptions.h"
#include "foundation/Options/InputOptions.h"
#include "foundation/SaveSystem/SaveRecords.h"
#include "tests/support/EngineTest.h"

using engine::TouchControls;
using engine::Vector2;
using engine::Vector3;

namespace {

float Horizontal(const Vector3& v) { return glm::length(Vector3(v.x, 0.0f, v.z)); }

void Stick(float x, float y) {
    TouchControls::SetAxis("Horizontal", x);
    TouchControls::SetAxis("Vertical", y);
}

void Look(float x, float y) {
    TouchControls::SetAxis("Mouse X", x);
    TouchControls::SetAxis("Mouse Y", y);
}

// The template's walk gravity and jump height, from which the launch and landing speeds follow.
constexpr float GRAVITY = 21.0f;
constexpr float JUMP_HEIGHT = 1.0f;
constexpr float STEP_LENGTH = 1.2f;
const float LAUNCH_SPEED = std::sqrt(2.0f * JUMP_HEIGHT * GRAVITY);

}  // namespace

// The shipped player template on the shipped course, driven by the same touch controls a player uses.
class PlayerCourseTest : public testing_support::EngineTest {
protected:
    void SetUp() override { LoadCourse(); }
    void TearDown() override {
        TouchControls::ReleaseAll();
        engine::Time::SetTimeScale(1.0f);
        EngineTest::TearDown();
    }

    void LoadCourse() {
        engine::StartupHooks::ResetForTests();
        engine::StartupHooks::RunAll();
        ASSERT_NE(scene = engine::SceneLoader::Load("Course"), nullptr);
        TouchControls::ReleaseAll();
    }
    // A fresh runtime on a fresh course, for the next case of a table.
    void ReloadCourse() {
        runtime.reset();
        runtime = std::make_unique<engine::Runtime>();
        states.clear();
        LoadCourse();
    }

    // Places the player and lets it start. `beforeStart` sees the parts before their first frame. A
    // yaw other than 0 is given by a teleport, as the game places its player: the look handler
    // takes the body's yaw from a teleport only.
    void Spawn(const Vector3& at, float yaw = 0.0f, const std::function<void()>& beforeStart = {}) {
        auto* original = engine::Resources::Load<engine::Template>("Player/FPSPlayer");
        ASSERT_NE(original, nullptr);
        root = engine::Instantiate(*original, at, engine::Quat::Identity());
        player = root->GetComponent<FPSPlayer>();
        motor = root->GetComponent<CharacterControllerMotor>();
        controller = root->GetComponent<PlayerMovementController>();
        look = root->GetComponent<CharacterLookHandler>();
        ASSERT_TRUE(player && motor && controller && look);
        controller->AddStateTransitionListener(
            MovementStateType::None, entered = [this](MovementStateType t) { states.push_back(MovementStateTypeUtils::Name(t)); },
            MovementStateTransitionType::Enter);
        if (beforeStart) beforeStart();
        Step(2);
        if (yaw != 0.0f) {
            motor->Teleport(at, engine::Quat::Euler(0.0f, yaw, 0.0f), true);
            Step();
        }
    }
    Vector3 Feet() const { return player->GetTransform().Position(); }
    // Runs frames until `done` holds; false when it still does not after `seconds`.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0.0f; t < seconds; t += FRAME) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    engine::SceneObject* CourseObject(std::string_view name) const {
        for (engine::SceneObject* object : scene->Roots())
            if (object->Name() == name) return object;
        return nullptr;
    }

    engine::Scene* scene = nullptr;
    engine::SceneObject* root = nullptr;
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
    EXPECT_NEAR(glm::length(Vector3(motor->Velocity().x, 0, motor->Velocity().z)), 3.5f, 0.3f);

    TouchControls::SetKey("Left Shift", true);
    Simulate(1.0f);
    EXPECT_EQ(controller->ActiveState(), MovementStateType::Run);
    EXPECT_NEAR(glm::length(Vector3(motor->Velocity().x, 0, motor->Velocity().z)), 6.0f, 0.4f);

    TouchControls::ReleaseAll();
    Simulate(1.0f);
    EXPECT_EQ(controller->ActiveState(), MovementStateType::Idle);
    EXPECT_GT(Feet().z, 6.0f);
    EXPECT_THAT(states, testing::ElementsAre("Idle", "Walk", "Run", "Walk", "Idle"));
}

// Each grounded state at its template speed, with a step ended every step length travelled.
TEST_F(PlayerCourseTest, GroundedStatesMoveAtTheirSpeedsAndEndStepsAtTheirRate) {
    struct Case {
        const char* name;
        float x, y;
        const char* key;
        MovementStateType state;
        float speed;
    };
    const Case cases[] = {
        {"walk", 0, 1, nullptr, MovementStateType::Walk, 3.5f},
        {"walk back", 0, -1, nullptr, MovementStateType::Walk, 2.5f},
        {"walk sideways", 1, 0, nullptr, MovementStateType::Walk, 3.0f},
        {"run", 0, 1, "Left Shift", MovementStateType::Run, 6.0f},
        {"crouch", 0, 1, "C", MovementStateType::Crouch, 1.5f},
    };
    constexpr float MEASURED = 2.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReloadCourse();
        // Open ground, clear of every feature for the whole walk.
        Spawn({20, 0, -15});
        int steps = 0;
        controller->StepCycleEnded.Add([&] { ++steps; });
        Stick(c.x, c.y);
        if (c.key) TouchControls::SetKey(c.key, true);
        Simulate(1.5f);
        EXPECT_EQ(controller->ActiveState(), c.state);
        EXPECT_NEAR(Horizontal(motor->Velocity()), c.speed, 0.2f);

        steps = 0;
        const Vector3 from = Feet();
        Simulate(MEASURED);
        EXPECT_NEAR(Horizontal(Feet() - from), c.speed * MEASURED, 0.3f);
        EXPECT_NEAR(steps, c.speed * MEASURED / STEP_LENGTH, 1.0);
        EXPECT_TRUE(motor->IsGrounded());
    }
}

TEST_F(PlayerCourseTest, ClimbsTheStepsAndFallsOffTheLedgeIntoAWalk) {
    Spawn({3, 0, 3.5f});
    Stick(0, 1);
    ASSERT_TRUE(RunUntil([&] { return Feet().z > 7.6f; }, 5.0f));
    EXPECT_NEAR(Feet().y, 1.05f, 0.02f);
    EXPECT_TRUE(motor->IsGrounded());
    EXPECT_EQ(controller->ActiveState(), MovementStateType::Walk);

    std::vector<bool> grounded;
    std::vector<float> impacts;
    motor->GroundedChanged.Add([&](bool g) { grounded.push_back(g); });
    motor->FallImpact.Add([&](float speed) { impacts.push_back(speed); });
    states.clear();
    ASSERT_TRUE(RunUntil([&] { return !grounded.empty() && motor->IsGrounded(); }, 3.0f));
    Simulate(0.5f);

    EXPECT_THAT(grounded, testing::ElementsAre(false, true));
    EXPECT_THAT(states, testing::ElementsAre("Airborne", "Walk"));
    // A free fall of 1 m lands at √(2 g h).
    ASSERT_EQ(impacts.size(), 1u);
    EXPECT_NEAR(impacts[0], std::sqrt(2.0f * GRAVITY * 1.0f), 0.6f);
    EXPECT_NEAR(Feet().y, 0.0f, 0.06f);
    EXPECT_GT(Feet().z, 9.5f);
}

TEST_F(PlayerCourseTest, JumpRisesToTheJumpHeightAndLandsAtTheLaunchSpeed) {
    Spawn({0, 0, 3});
    std::vector<float> impacts;
    motor->FallImpact.Add([&](float speed) { impacts.push_back(speed); });
    const float ground = Feet().y;
    float peak = ground;

    TouchControls::SetKey("Space", true);
    Step();
    TouchControls::SetKey("Space", false);
    ASSERT_TRUE(RunUntil(
        [&] {
            peak = std::max(peak, Feet().y);
            return !impacts.empty();
        },
        2.0f));
    Simulate(0.5f);

    // The launch speed peaks at the jump height; the jump state holds it for one more frame before
    // gravity takes over, since it hands over to airborne only once the capsule has left the ground.
    EXPECT_NEAR(peak - ground, JUMP_HEIGHT + LAUNCH_SPEED * FRAME, 0.06f);
    ASSERT_EQ(impacts.size(), 1u);
    EXPECT_NEAR(impacts[0], LAUNCH_SPEED, 0.4f);
    EXPECT_THAT(states, testing::ElementsAre("Idle", "Jump", "Airborne", "Idle"));
    EXPECT_NEAR(Feet().y, ground, 0.02f);
}

// The tunnel's ceiling is at 1.4: standing (1.8) does not fit under it, crouching (1) does, and a
// crouched player in it cannot stand up until out in the open.
TEST_F(PlayerCourseTest, CrouchIsHeldUnderTheLowCeilingUntilOutInTheOpen) {
    Spawn({0, 0, -3}, 180.0f);
    Stick(0, 1);
    Simulate(2.0f);
    EXPECT_GT(Feet().z, -6.0f) << "a standing player fits under the ceiling";

    TouchControls::SetKey("C", true);
    ASSERT_TRUE(RunUntil([&] { return Feet().z < -8.0f; }, 6.0f));
    EXPECT_EQ(controller->ActiveState(), MovementStateType::Crouch);

    TouchControls::ReleaseAll();
    Simulate(1.5f);
    EXPECT_EQ(controller->ActiveState(), MovementStateType::Crouch);
    EXPECT_NEAR(motor->Height(), 1.0f, 0.01f);

    Stick(0, 1);
    ASSERT_TRUE(RunUntil([&] { return controller->ActiveState() != MovementStateType::Crouch; }, 6.0f));
    EXPECT_EQ(controller->ActiveState(), MovementStateType::Walk);
    EXPECT_NEAR(motor->Height(), 1.8f, 0.01f);
    EXPECT_LT(Feet().z, -10.0f);
}

// Ground steeper than the motor's slide threshold (32°) pushes a still player downhill; the gentle
// slope holds it.
TEST_F(PlayerCourseTest, SlidesDownTheSteepSlopeButStandsOnTheGentleOne) {
    struct Case {
        const char* name;
        float x, angle;
        bool slides;
    };
    const Case cases[] = {{"gentle", -8.0f, 20.0f, false}, {"steep", -3.0f, 40.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReloadCourse();
        constexpr float z = 7.5f;
        Spawn({c.x, (z - 5.0f) * std::tan(glm::radians(c.angle)) + 0.3f, z});
        Simulate(0.5f);
        const Vector3 settled = Feet();
        Simulate(2.0f);
        if (c.slides) {
            EXPECT_LT(Feet().z, settled.z - 0.3f);
        } else {
            EXPECT_NEAR(Feet().z, settled.z, 0.05f);
            EXPECT_EQ(controller->ActiveState(), MovementStateType::Idle);
        }
        EXPECT_TRUE(motor->IsGrounded());
    }
}

TEST_F(PlayerCourseTest, CrouchingFromARunSlidesFasterThenCrouchesThenStands) {
    Spawn({20, 0, -15});
    Stick(0, 1);
    TouchControls::SetKey("Left Shift", true);
    Simulate(1.5f);
    ASSERT_EQ(controller->ActiveState(), MovementStateType::Run);

    TouchControls::SetKey("C", true);
    Step();
    TouchControls::SetKey("Left Shift", false);
    float fastest = 0.0f, lowest = 2.0f;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (controller->ActiveState() == MovementStateType::Slide) {
                fastest = std::max(fastest, Horizontal(motor->Velocity()));
                lowest = std::min(lowest, motor->Height());
            }
            return controller->ActiveState() == MovementStateType::Crouch;
        },
        4.0f));
    EXPECT_GT(fastest, 7.0f);
    EXPECT_NEAR(lowest, 1.0f, 0.01f);

    TouchControls::SetKey("C", false);
    Simulate(1.0f);
    EXPECT_THAT(states, testing::ElementsAre("Idle", "Walk", "Run", "Slide", "Crouch", "Walk"));
    EXPECT_NEAR(motor->Height(), 1.8f, 0.01f);
}

TEST_F(PlayerCourseTest, LookPitchStopsAtTheTemplatesLimits) {
    Spawn({0, 0, 3});
    engine::Transform* head = root->GetTransform().Find("Head");
    ASSERT_NE(head, nullptr);
    struct Case {
        float mouseY, pitch;
    };
    // Pushing up looks up (negative pitch); the template limits the view to 70 up and 80 down.
    for (const Case c : {Case{1.0f, -70.0f}, Case{-1.0f, 80.0f}}) {
        Look(0.0f, c.mouseY);
        Simulate(3.0f);
        EXPECT_FLOAT_EQ(look->ViewAngles().x, c.pitch);
        EXPECT_FLOAT_EQ(look->LookDelta().x, 0.0f);
        EXPECT_NEAR(glm::degrees(2.0f * std::atan2(head->LocalRotation().x, head->LocalRotation().w)), c.pitch, 0.01f);
    }
}

// The yaw rate is the option's sensitivity × (camera field of view / optioned one) × 200 degrees a
// second, and the body turns with it, so walking forward follows the view.
TEST_F(PlayerCourseTest, TurnsAtTheOptionedSensitivityAndWalksWhereItLooks) {
    const float fovRatio = 70.0f / GraphicsOptions::Instance()->FieldOfView().Value();
    for (const float sensitivity : {0.1f, 0.25f, 0.5f}) {
        SCOPED_TRACE(sensitivity);
        ReloadCourse();
        InputOptions::Instance()->MouseSensitivity().SetValue(sensitivity);
        Spawn({20, 0, -15});
        Simulate(1.0f);  // the eased sensitivity settles
        const float yaw = look->ViewAngles().y;
        Look(0.5f, 0.0f);
        Simulate(0.5f);
        Look(0.0f, 0.0f);
        Step();
        const float turned = look->ViewAngles().y - yaw;
        EXPECT_NEAR(turned, 0.5f * 0.5f * sensitivity * fovRatio * 200.0f, 0.5f);

        Stick(0, 1);
        Simulate(1.5f);
        const Vector3 v = motor->Velocity();
        const float heading = glm::degrees(std::atan2(v.x, v.z));
        EXPECT_NEAR(heading, look->ViewAngles().y, 1.0f);
    }
}

// A menu's context switches the player's input off: held keys neither walk nor turn it there, and
// back in play it walks and turns exactly as before, however often the menu was opened.
TEST_F(PlayerCourseTest, InAMenuThePlayerNeitherWalksNorTurnsAndComesBackAsBefore) {
    Spawn({20, 0, -15});
    Stick(0, 1);
    Look(0.3f, 0.0f);
    Simulate(1.0f);
    // Distance walked and degrees turned in half a second.
    const auto progress = [&] {
        const Vector3 feet = Feet();
        const float yaw = look->ViewAngles().y;
        Simulate(0.5f);
        return Vector2(Horizontal(Feet() - feet), look->ViewAngles().y - yaw);
    };
    const Vector2 before = progress();
    ASSERT_GT(before.x, 1.5f);
    ASSERT_GT(before.y, 5.0f);

    InputContext menu;
    InputManager* manager = InputManager::Instance();
    ASSERT_NE(manager, nullptr);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        manager->PushContext(&menu);
        Simulate(0.5f);
        const Vector2 inMenu = progress();
        EXPECT_LT(inMenu.x, 0.01f);
        EXPECT_EQ(inMenu.y, 0.0f);
        EXPECT_EQ(controller->ActiveState(), MovementStateType::Idle);
        manager->PopContext(&menu);
        Simulate(1.0f);
    }
    const Vector2 after = progress();
    EXPECT_NEAR(after.x, before.x, 0.02f);
    EXPECT_NEAR(after.y, before.y, 0.01f);
}

TEST_F(PlayerCourseTest, TimeScaleZeroFreezesMovementAndLooking) {
    Spawn({20, 0, -15});
    Stick(0, 1);
    TouchControls::SetKey("Left Shift", true);
    Look(0.3f, 0.2f);
    Simulate(1.5f);
    ASSERT_EQ(controller->ActiveState(), MovementStateType::Run);
    int steps = 0;
    controller->StepCycleEnded.Add([&] { ++steps; });

    engine::Time::SetTimeScale(0.0f);
    Step();
    const Vector3 feet = Feet();
    const Vector2 view = look->ViewAngles();
    const float cycle = controller->StepCycle();
    Simulate(1.0f);
    EXPECT_EQ(Feet(), feet);
    EXPECT_EQ(look->ViewAngles(), view);
    EXPECT_EQ(controller->StepCycle(), cycle);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(controller->ActiveState(), MovementStateType::Run);

    engine::Time::SetTimeScale(1.0f);
    Simulate(0.5f);
    EXPECT_GT(Horizontal(Feet() - feet), 2.5f);
    EXPECT_GT(steps, 0);
    EXPECT_NE(look->ViewAngles(), view);
}

// Through the save slot's own records: every saveable part of the player written to an archive and
// applied to a fresh player, before it starts (loading a game) or after (loading in play).
TEST_F(PlayerCourseTest, SavedPlayerComesBackCrouchedWhereItLookedAndStood) {
    Spawn({20, 0, -15});
    Stick(0.5f, 1);
    TouchControls::SetKey("C", true);
    Look(0.4f, 0.3f);
    Simulate(1.0f);
    // Stopped, still crouching, so the saved velocity is nil.
    Stick(0, 0);
    Look(0, 0);
    Simulate(1.0f);
    ASSERT_EQ(controller->ActiveState(), MovementStateType::Crouch);
    const Vector3 feet = Feet();
    const Vector2 view = look->ViewAngles();
    ASSERT_GT(view.y, 10.0f);
    ASSERT_LT(view.x, -5.0f);

    engine::ArchiveWriter writer;
    const auto saved = SerializedComponentData::ExtractFromObject(*root);
    writer.WriteSize(saved.size());
    for (const SerializedComponentData& component : saved) component.Write(writer);

    for (const bool beforeStart : {true, false}) {
        SCOPED_TRACE(beforeStart ? "before start" : "after start");
        ReloadCourse();
        engine::ArchiveReader reader(writer.Bytes());
        std::vector<SerializedComponentData> loaded(reader.ReadSize());
        for (SerializedComponentData& component : loaded) component = SerializedComponentData::Read(reader);
        const auto apply = [&] { SerializedComponentData::ApplyToObject(*root, loaded); };
        if (beforeStart) {
            Spawn({0, 0, 3}, 0.0f, apply);
        } else {
            Spawn({0, 0, 3});
            apply();
        }
        Step(2);
        EXPECT_EQ(controller->ActiveState(), MovementStateType::Crouch);
        if (beforeStart) {
            EXPECT_THAT(states, testing::ElementsAre("Crouch"));
        } else {
            EXPECT_THAT(states, testing::ElementsAre("Idle", "Crouch"));
        }
        EXPECT_NEAR(motor->Height(), 1.0f, 0.01f);
        EXPECT_NEAR(Horizontal(Feet() - feet), 0.0f, 0.01f);
        EXPECT_NEAR(Feet().y, feet.y, 0.06f);
        EXPECT_NEAR(look->ViewAngles().x, view.x, 1e-3f);
        EXPECT_NEAR(look->ViewAngles().y, view.y, 1e-3f);
        EXPECT_NEAR(glm::degrees(2.0f * std::atan2(root->GetTransform().Rotation().y, root->GetTransform().Rotation().w)),
                    view.y, 0.01f);
    }
}

TEST_F(PlayerCourseTest, PushesTheLooseBoxButStopsAtTheWall) {
    engine::SceneObject* box = CourseObject("Loose Box");
    ASSERT_NE(box, nullptr);
    Spawn({4, 0, -5}, 90.0f);
    Stick(0, 1);
    Simulate(3.0f);
    const Vector3 moved = box->GetTransform().Position() - Vector3(6, 0.5f, -5);
    EXPECT_GT(moved.x, 1.0f);
    EXPECT_LT(std::abs(moved.z), 0.3f);
    EXPECT_GT(Feet().x, 5.0f);

    ReloadCourse();
    Spawn({9, 0, 5});
    Stick(0, 1);
    Simulate(3.0f);
    EXPECT_NEAR(Feet().z, 9.75f - 0.35f, 0.1f);
    EXPECT_LT(Horizontal(motor->Velocity()), 0.1f);
}
