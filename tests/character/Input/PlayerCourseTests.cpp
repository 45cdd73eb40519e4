#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "character/Camera/CharacterLookHandler.h"
#include "character/Character/FPSPlayer.h"
#include "character/Movement/CharacterControllerMotor.h"
#include "character/Movement/CharacterCrouchState.h"
#include "character/Movement/CharacterJumpState.h"
#include "character/Movement/CharacterRunState.h"
#include "character/Movement/CharacterSlideState.h"
#include "character/Movement/CharacterWalkState.h"
#include "character/Movement/MovementStateTypeUtils.h"
#include "character/Movement/PlayerMovementController.h"
#include "engine/Content/Instantiate.h"
#include "engine/Content/Resources.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/StartupHooks.h"
#include "engine/Content/Template.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Input/TouchControls.h"
#include "engine/Math/Quat.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Physics/CharacterController.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Rendering/Camera.h"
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

// A designer field of a component as its content set it, for fields the component offers no
// accessor for.
template <class T>
T Field(const engine::Object& component, const char* name) {
    nlohmann::json fields;
    engine::WriteContext context;
    component.WriteFields(fields, context);
    return fields.at(name).get<T>();
}

template <class T>
const T& Part(const engine::SceneObject& player) {
    const T* part = player.GetComponent<T>();
    if (!part) throw std::runtime_error("the player template lacks a part under test");
    return *part;
}

// How the player template tunes the parts under test, read from the template's own components so
// that a designer may retune it.
struct Tuning {
    struct Speeds {
        float forward, side, back, stepLength;
    };
    Speeds walk, run, crouch;
    float crouchHeight, slideHeight, jumpHeight, gravity, slideThreshold;
    // Of the capsule.
    float height, radius, stepOffset, skinWidth, slopeLimit;
    // Pitch up (negative) and down, in degrees.
    Vector2 lookLimits;

    static Speeds SpeedsOf(const engine::Object& state) {
        return {Field<float>(state, "_forwardSpeed"), Field<float>(state, "_sideSpeed"),
                Field<float>(state, "_backSpeed"), Field<float>(state, "_stepLength")};
    }
    static Tuning Of(const engine::SceneObject& player) {
        const auto& motor = Part<CharacterControllerMotor>(player);
        const auto& capsule = Part<engine::CharacterController>(player);
        const auto& crouch = Part<CharacterCrouchState>(player);
        Tuning t{};
        t.walk = SpeedsOf(Part<CharacterWalkState>(player));
        t.run = SpeedsOf(Part<CharacterRunState>(player));
        t.crouch = SpeedsOf(crouch);
        t.crouchHeight = Field<float>(crouch, "_crouchHeight");
        t.slideHeight = Field<float>(Part<CharacterSlideState>(player), "_slideHeight");
        t.jumpHeight = Field<float>(Part<CharacterJumpState>(player), "_jumpHeight");
        t.gravity = motor.Gravity();
        t.slideThreshold = Field<float>(motor, "_slideThreshold");
        t.height = capsule.Height();
        t.radius = capsule.Radius();
        t.stepOffset = capsule.StepOffset();
        t.skinWidth = capsule.SkinWidth();
        t.slopeLimit = capsule.SlopeLimit();
        const auto limits = Field<std::array<float, 2>>(Part<CharacterLookHandler>(player), "_lookLimits");
        t.lookLimits = Vector2(limits[0], limits[1]);
        return t;
    }
};

// The course, laid out around the origin on open ground (+Z forward from the start):
// - steps at x 3 from z 5 rising to a 1 m ledge from z 7 to 9, each step well inside the step offset;
// - a wall at x 9 whose face is at z 9.75;
// - a tunnel along -Z from z -6 to -10 whose ceiling is halfway between the crouched and standing
//   heights;
// - two slopes rising along +Z from z 5: gentle at x -8, below the motor's slide threshold, and
//   steep at x -3, between that and the slope limit;
// - a loose 1 m box resting at (6, 0, -5).
constexpr float LEDGE = 1.0f;
constexpr float LEDGE_START = 7.0f, LEDGE_END = 9.0f;
constexpr float WALL_FACE = 9.75f;
constexpr float TUNNEL_START = -6.0f, TUNNEL_END = -10.0f;
constexpr float SLOPE_FOOT = 5.0f;
const Vector3 BOX_START(6.0f, 0.5f, -5.0f);

engine::SceneObject* CreateBox(const std::string& name, const Vector3& center, const Vector3& size, int layer = 8,
                               float pitch = 0.0f) {
    engine::SceneObject* object = engine::SceneObject::Create(name);
    object->SetLayer(layer);
    object->GetTransform().SetPositionAndRotation(center, engine::Quat::Euler(pitch, 0.0f, 0.0f));
    object->AddComponent<engine::BoxCollider>()->SetSize(size);
    return object;
}

// A slope of `angle` degrees, `length` long down its face, 4 wide, whose face meets the ground at z
// SLOPE_FOOT.
void CreateSlope(const std::string& name, float x, float angle, float length) {
    const float a = glm::radians(angle);
    const Vector3 center(x, 0.5f * length * std::sin(a) - 0.5f * std::cos(a),
                         SLOPE_FOOT + 0.5f * length * std::cos(a) + 0.5f * std::sin(a));
    CreateBox(name, center, Vector3(4, 1, length), 8, -angle);
}

}  // namespace

// The shipped player template on a course of the test's own, driven by the same touch controls a
// player uses.
class PlayerCourseTest : public testing_support::EngineTest {
protected:
    void SetUp() override { LoadCourse(); }
    void TearDown() override {
        TouchControls::ReleaseAll();
        engine::Time::SetTimeScale(1.0f);
        EngineTest::TearDown();
    }

    void LoadCourse() {
        engine::StartupHooks::RunAll();
        ASSERT_NE(original = engine::Resources::Load<engine::Template>("Player/FPSPlayer"), nullptr);
        ASSERT_NE(original->Root(), nullptr);
        tuning = Tuning::Of(*original->Root());
        runtime->SetActiveScene(runtime->CreateScene("Course"));
        BuildCourse();
        TouchControls::ReleaseAll();
    }
    void BuildCourse() {
        CreateBox("Ground", Vector3(0, -0.5f, 0), Vector3(80, 1, 80), 6);

        const int steps = static_cast<int>(std::ceil(LEDGE / (0.7f * tuning.stepOffset)));
        const float depth = (LEDGE_START - SLOPE_FOOT) / static_cast<float>(steps);
        for (int i = 1; i <= steps; ++i) {
            const float rise = LEDGE * static_cast<float>(i) / static_cast<float>(steps);
            CreateBox("Step " + std::to_string(i),
                      Vector3(3, 0.5f * rise, SLOPE_FOOT + depth * (static_cast<float>(i) - 0.5f)),
                      Vector3(3, rise, depth));
        }
        CreateBox("Ledge", Vector3(3, 0.5f * LEDGE, 0.5f * (LEDGE_START + LEDGE_END)),
                  Vector3(3, LEDGE, LEDGE_END - LEDGE_START));
        CreateBox("Wall", Vector3(9, 1.5f, WALL_FACE + 0.25f), Vector3(4, 3, 0.5f));

        const float ceiling = 0.5f * (tuning.crouchHeight + tuning.height);
        const float top = tuning.height + 0.5f;
        const float tunnelMiddle = 0.5f * (TUNNEL_START + TUNNEL_END);
        const float tunnelLength = TUNNEL_START - TUNNEL_END;
        CreateBox("Tunnel Ceiling", Vector3(0, 0.5f * (ceiling + top), tunnelMiddle),
                  Vector3(4, top - ceiling, tunnelLength));
        for (const float x : {-1.75f, 1.75f})
            CreateBox("Tunnel Wall", Vector3(x, 0.5f * ceiling, tunnelMiddle), Vector3(0.5f, ceiling, tunnelLength));

        CreateSlope("Gentle Slope", -8.0f, GentleSlope(), 10.0f);
        CreateSlope("Steep Slope", -3.0f, SteepSlope(), 6.0f);

        box = CreateBox("Loose Box", BOX_START, Vector3(1, 1, 1), 0);
        box->AddComponent<engine::Rigidbody>()->SetMass(5.0f);
    }
    float GentleSlope() const { return 0.5f * tuning.slideThreshold; }
    float SteepSlope() const { return 0.5f * (tuning.slideThreshold + tuning.slopeLimit); }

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
    // The launch speed that peaks at the jump height under the motor's gravity, and the speed of a
    // landing from that height.
    float LaunchSpeed() const { return std::sqrt(2.0f * tuning.jumpHeight * tuning.gravity); }

    engine::Template* original = nullptr;
    Tuning tuning{};
    engine::SceneObject* box = nullptr;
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
    EXPECT_NEAR(Horizontal(motor->Velocity()), tuning.walk.forward, 0.3f);

    TouchControls::SetKey("Left Shift", true);
    Simulate(1.0f);
    EXPECT_EQ(controller->ActiveState(), MovementStateType::Run);
    EXPECT_NEAR(Horizontal(motor->Velocity()), tuning.run.forward, 0.4f);

    TouchControls::ReleaseAll();
    Simulate(1.0f);
    EXPECT_EQ(controller->ActiveState(), MovementStateType::Idle);
    EXPECT_GT(Feet().z, 0.5f * (tuning.walk.forward + tuning.run.forward));
    EXPECT_THAT(states, testing::ElementsAre("Idle", "Walk", "Run", "Walk", "Idle"));
}

// Each grounded state at its template speed, with a step ended every step length travelled.
TEST_F(PlayerCourseTest, GroundedStatesMoveAtTheirSpeedsAndEndStepsAtTheirRate) {
    struct Case {
        const char* name;
        float x, y;
        const char* key;
        MovementStateType state;
        float speed, stepLength;
    };
    const Tuning& t = tuning;
    const Case cases[] = {
        {"walk", 0, 1, nullptr, MovementStateType::Walk, t.walk.forward, t.walk.stepLength},
        {"walk back", 0, -1, nullptr, MovementStateType::Walk, t.walk.back, t.walk.stepLength},
        {"walk sideways", 1, 0, nullptr, MovementStateType::Walk, t.walk.side, t.walk.stepLength},
        {"run", 0, 1, "Left Shift", MovementStateType::Run, t.run.forward, t.run.stepLength},
        {"crouch", 0, 1, "C", MovementStateType::Crouch, t.crouch.forward, t.crouch.stepLength},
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
        EXPECT_NEAR(steps, c.speed * MEASURED / c.stepLength, 1.0);
        EXPECT_TRUE(motor->IsGrounded());
    }
}

TEST_F(PlayerCourseTest, ClimbsTheStepsAndFallsOffTheLedgeIntoAWalk) {
    Spawn({3, 0, 3.5f});
    Stick(0, 1);
    ASSERT_TRUE(RunUntil([&] { return Feet().z > LEDGE_START + 0.6f; }, 5.0f));
    EXPECT_NEAR(Feet().y, LEDGE + tuning.skinWidth, 0.02f);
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
    // A free fall of h lands at √(2 g h).
    ASSERT_EQ(impacts.size(), 1u);
    EXPECT_NEAR(impacts[0], std::sqrt(2.0f * tuning.gravity * LEDGE), 0.6f);
    EXPECT_NEAR(Feet().y, 0.0f, 0.06f);
    EXPECT_GT(Feet().z, LEDGE_END + 0.5f);
}

// The peak is the designer's jump height whatever the frame rate, and the fall lands at about the
// launch speed, within the half frame of gravity the landing frame may add or miss.
TEST_F(PlayerCourseTest, JumpPeaksAtTheJumpHeightAtEveryFrameRateAndLandsAtTheLaunchSpeed) {
    for (const float fps : {30.0f, 60.0f, 90.0f, 144.0f}) {
        SCOPED_TRACE(testing::Message() << fps << " frames a second");
        ReloadCourse();
        Spawn({0, 0, 3});
        const float frame = 1.0f / fps;
        std::vector<float> impacts;
        motor->FallImpact.Add([&](float speed) { impacts.push_back(speed); });
        const float ground = Feet().y;
        float peak = ground;

        TouchControls::SetKey("Space", true);
        Step(1, frame);
        TouchControls::SetKey("Space", false);
        for (float t = 0.0f; t < 2.0f && impacts.empty(); t += frame) {
            Step(1, frame);
            peak = std::max(peak, Feet().y);
        }
        Simulate(0.5f, frame);

        EXPECT_NEAR(peak - ground, tuning.jumpHeight, 0.02f * tuning.jumpHeight);
        ASSERT_EQ(impacts.size(), 1u);
        EXPECT_NEAR(impacts[0], LaunchSpeed(), 0.5f * tuning.gravity * frame + 0.05f);
        EXPECT_THAT(states, testing::ElementsAre("Idle", "Jump", "Airborne", "Idle"));
        EXPECT_NEAR(Feet().y, ground, 0.02f);
        EXPECT_TRUE(motor->IsGrounded());
    }
}

// Standing does not fit under the tunnel's ceiling, crouching does, and a crouched player in it
// cannot stand up until out in the open.
TEST_F(PlayerCourseTest, CrouchIsHeldUnderTheLowCeilingUntilOutInTheOpen) {
    Spawn({0, 0, -3}, 180.0f);
    Stick(0, 1);
    Simulate(2.0f);
    EXPECT_GT(Feet().z, TUNNEL_START) << "a standing player fits under the ceiling";

    TouchControls::SetKey("C", true);
    ASSERT_TRUE(RunUntil([&] { return Feet().z < 0.5f * (TUNNEL_START + TUNNEL_END); }, 6.0f));
    EXPECT_EQ(controller->ActiveState(), MovementStateType::Crouch);

    TouchControls::ReleaseAll();
    Simulate(1.5f);
    EXPECT_EQ(controller->ActiveState(), MovementStateType::Crouch);
    EXPECT_NEAR(motor->Height(), tuning.crouchHeight, 0.01f);

    Stick(0, 1);
    ASSERT_TRUE(RunUntil([&] { return controller->ActiveState() != MovementStateType::Crouch; }, 6.0f));
    EXPECT_EQ(controller->ActiveState(), MovementStateType::Walk);
    EXPECT_NEAR(motor->Height(), tuning.height, 0.01f);
    EXPECT_LT(Feet().z, TUNNEL_END);
}

// Ground steeper than the motor's slide threshold pushes a still player downhill; the gentle slope
// holds it.
TEST_F(PlayerCourseTest, SlidesDownTheSteepSlopeButStandsOnTheGentleOne) {
    struct Case {
        const char* name;
        float x, angle;
        bool slides;
    };
    const Case cases[] = {{"gentle", -8.0f, GentleSlope(), false}, {"steep", -3.0f, SteepSlope(), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReloadCourse();
        constexpr float z = 7.5f;
        Spawn({c.x, (z - SLOPE_FOOT) * std::tan(glm::radians(c.angle)) + 0.3f, z});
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
    float fastest = 0.0f, lowest = tuning.height;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (controller->ActiveState() == MovementStateType::Slide) {
                fastest = std::max(fastest, Horizontal(motor->Velocity()));
                lowest = std::min(lowest, motor->Height());
            }
            return controller->ActiveState() == MovementStateType::Crouch;
        },
        4.0f));
    EXPECT_GT(fastest, tuning.run.forward + 0.5f) << "faster than the run it came from";
    EXPECT_NEAR(lowest, tuning.slideHeight, 0.01f);

    TouchControls::SetKey("C", false);
    Simulate(1.0f);
    EXPECT_THAT(states, testing::ElementsAre("Idle", "Walk", "Run", "Slide", "Crouch", "Walk"));
    EXPECT_NEAR(motor->Height(), tuning.height, 0.01f);
}

TEST_F(PlayerCourseTest, LookPitchStopsAtTheTemplatesLimits) {
    Spawn({0, 0, 3});
    engine::Transform* head = root->GetTransform().Find("Head");
    ASSERT_NE(head, nullptr);
    struct Case {
        float mouseY, pitch;
    };
    // Pushing up looks up (negative pitch).
    for (const Case c : {Case{1.0f, tuning.lookLimits.x}, Case{-1.0f, tuning.lookLimits.y}}) {
        Look(0.0f, c.mouseY);
        Simulate(3.0f);
        EXPECT_FLOAT_EQ(look->ViewAngles().x, c.pitch);
        EXPECT_FLOAT_EQ(look->LookDelta().x, 0.0f);
        EXPECT_NEAR(glm::degrees(2.0f * std::atan2(head->LocalRotation().x, head->LocalRotation().w)), c.pitch, 0.01f);
    }
}

// The yaw rate is the option's sensitivity × (camera field of view / optioned one) × the look
// handler's degrees a second per unit of input, and the body turns with it, so walking forward
// follows the view.
TEST_F(PlayerCourseTest, TurnsAtTheOptionedSensitivityAndWalksWhereItLooks) {
    for (const float sensitivity : {0.1f, 0.25f, 0.5f}) {
        SCOPED_TRACE(sensitivity);
        ReloadCourse();
        InputOptions::Instance()->MouseSensitivity().SetValue(sensitivity);
        Spawn({20, 0, -15});
        Simulate(1.0f);  // the eased sensitivity settles
        const auto* camera = root->GetComponentInChildren<engine::Camera>();
        ASSERT_NE(camera, nullptr);
        const float fovRatio = camera->FieldOfView() / GraphicsOptions::Instance()->FieldOfView().Value();
        const float yaw = look->ViewAngles().y;
        Look(0.5f, 0.0f);
        Simulate(0.5f);
        Look(0.0f, 0.0f);
        Step();
        const float turned = look->ViewAngles().y - yaw;
        EXPECT_NEAR(turned, 0.5f * 0.5f * sensitivity * fovRatio * CharacterLookHandler::INPUT_DELTA_MOD, 0.5f);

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
    ASSERT_GT(before.x, 0.4f * tuning.walk.forward);
    ASSERT_GT(before.y, 0.0f);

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
    EXPECT_GT(Horizontal(Feet() - feet), 0.4f * tuning.run.forward);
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
        EXPECT_NEAR(motor->Height(), tuning.crouchHeight, 0.01f);
        EXPECT_NEAR(Horizontal(Feet() - feet), 0.0f, 0.01f);
        EXPECT_NEAR(Feet().y, feet.y, 0.06f);
        EXPECT_NEAR(look->ViewAngles().x, view.x, 1e-3f);
        EXPECT_NEAR(look->ViewAngles().y, view.y, 1e-3f);
        EXPECT_NEAR(glm::degrees(2.0f * std::atan2(root->GetTransform().Rotation().y, root->GetTransform().Rotation().w)),
                    view.y, 0.01f);
    }
}

TEST_F(PlayerCourseTest, PushesTheLooseBoxButStopsAtTheWall) {
    Spawn({BOX_START.x - 2.0f, 0, BOX_START.z}, 90.0f);
    Stick(0, 1);
    Simulate(3.0f);
    const Vector3 moved = box->GetTransform().Position() - BOX_START;
    EXPECT_GT(moved.x, 1.0f);
    EXPECT_LT(std::abs(moved.z), 0.3f);
    EXPECT_GT(Feet().x, BOX_START.x - 1.0f);

    ReloadCourse();
    Spawn({9, 0, 5});
    Stick(0, 1);
    Simulate(1.0f + (WALL_FACE - 5.0f) / tuning.walk.forward);
    EXPECT_NEAR(Feet().z, WALL_FACE - tuning.radius, 0.1f);
    EXPECT_LT(Horizontal(motor->Velocity()), 0.1f);
}
