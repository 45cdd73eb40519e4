/*
 * These tests run a camera rig frame by frame and check two parts that shape the view: one
 * combines the field of view from the player's option, a requested factor, a global factor and a
 * movement factor, the other moves the camera root vertically with the body. Build must be called
 * first in each test, because the fixture creates nothing by itself. Tests then change the option,
 * the stub motor or the root's position, let time pass and read the camera, the handler or the
 * shader globals. Intermediate checks catch a value that jumps where it should ease.
 */
#include <gmock/gmock.h>

#include "character/Camera/CameraFOVHandler.h"
#include "character/Camera/CameraHeightController.h"
#include "engine/Core/Time.h"
#include "engine/Rendering/Camera.h"
#include "engine/Rendering/ShaderGlobals.h"
#include "foundation/Options/GraphicsOptions.h"
#include "tests/character/Movement/StubMotor.h"
#include "tests/support/EngineTest.h"
#include "tests/support/PointCharacter.h"
#include "tests/support/ReadFields.h"

using engine::SceneObject;
using engine::ShaderGlobals;
using Quintarel::GraphicsOptions;

namespace {

// A character with a stub motor (standing at y 0, default height 2) and a camera root carrying the
// camera, its field-of-view handler and its height controller. The option reads 80.
class CameraRigTest : public testing_support::EngineTest {
protected:
    void Build(const nlohmann::json& fovFields = nlohmann::json::object()) {
        GraphicsOptions::CreateInstance();
        // Set before the rig is activated, so the handler finds 80 when it starts and the first
        // frame already shows it.
        GraphicsOptions::Instance()->FieldOfView().SetValue(80.0f);
        root = SceneObject::Create("player");
        root->SetActive(false);
        root->AddComponent<testing_support::PointCharacter>();
        motor = root->AddComponent<StubMotor>();
        cameraRoot = SceneObject::Create("CameraRoot", &root->GetTransform());
        camera = SceneObject::Create("Camera", &cameraRoot->GetTransform())->AddComponent<engine::Camera>();
        fov = cameraRoot->AddComponent<CameraFOVHandler>();
        nlohmann::json fields = {{"_camera", {{"object", "CameraRoot/Camera"}, {"component", "Camera"}}}};
        // A test's own fields are merged over the camera reference, so it can add a curve without
        // repeating the reference.
        fields.update(fovFields);
        Read(*fov, fields);
        height = cameraRoot->AddComponent<CameraHeightController>();
        root->SetActive(true);
        Step();
    }
    void Read(engine::Object& object, const nlohmann::json& json) {
        testing_support::ReadFieldsIn(object, json, *root);
    }
    // World height, so it contains the root's own movement as well as the offset for the body's
    // height.
    float CameraY() const { return cameraRoot->GetTransform().Position().y; }

    SceneObject* root = nullptr;
    SceneObject* cameraRoot = nullptr;
    StubMotor* motor = nullptr;
    engine::Camera* camera = nullptr;
    CameraFOVHandler* fov = nullptr;
    CameraHeightController* height = nullptr;
};

TEST_F(CameraRigTest, GroundedTheCameraShowsTheOptionTimesTheRequestAndTheGlobalFactor) {
    Build();
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 80.0f);
    fov->globalFOVMultiplier = 0.9f;
    fov->SetCameraFOV(0.7f, 0.2f, 0.0f);
    Simulate(0.5f);
    // 80 × 0.7 × 0.9 = 50.4 degrees.
    EXPECT_NEAR(fov->CameraFOV(), 80.0f * 0.7f * 0.9f, 1e-3f);

    // The option moves while aiming: the aim holds, over the tween's last duration.
    fov->globalFOVMultiplier = 1.0f;
    GraphicsOptions::Instance()->FieldOfView().SetValue(90.0f);
    Step();
    // The new target is 90 × 0.7 = 63. One frame later the value must still be short of it, which
    // shows that the change of the option is eased too.
    EXPECT_LT(fov->CameraFOV(), 62.0f);
    Simulate(0.3f);
    EXPECT_NEAR(fov->CameraFOV(), 63.0f, 1e-3f);
    fov->SetCameraFOV(1.0f, 0.2f, 0.0f);
    Simulate(0.3f);
    EXPECT_NEAR(fov->CameraFOV(), 90.0f, 1e-3f);
}

TEST_F(CameraRigTest, AirborneAndSpeedFactorsAreSmoothedOncePerFrameHoweverOftenEnabled) {
    // The curve maps ground speed to a factor: 0 m/s gives 1 and 10 m/s gives 1.2.
    Build({{"_speedFOVMultiplier", {{0, 1}, {10, 1.2}}}});
    // Toggling must not start a second smoothing routine.
    for (int i = 0; i < 3; ++i) {
        fov->SetEnabled(false);
        fov->SetEnabled(true);
    }
    motor->grounded = false;
    Step();
    const float dt = engine::Time::DeltaTime();
    // The airborne target is 1.05, and one frame covers dt × 3 of the gap of 0.05. At 60 frames a
    // second that is 1.0025; a second routine would take another step in the same frame and
    // overshoot the tolerance.
    EXPECT_NEAR(fov->MovementFOVMod(), 1.0f + 0.05f * dt * 3.0f, 1e-5f);
    Simulate(4.0f);
    EXPECT_NEAR(fov->CameraFOV(), 80.0f * 1.05f, 0.05f);

    motor->grounded = true;
    // The fall of 9 m/s must not count: with it the speed would be above 10 and the factor 1.2
    // instead of 1.1.
    motor->velocity = {3.0f, -9.0f, 4.0f};  // 5 m/s across the ground: half-way up the curve
    Simulate(4.0f);
    EXPECT_NEAR(fov->MovementFOVMod(), 1.1f, 1e-3f);
    // Disabled, the part still follows the movement: only the object's end stops it.
    fov->SetEnabled(false);
    motor->velocity = {0.0f, 0.0f, 0.0f};
    Simulate(4.0f);
    EXPECT_NEAR(fov->MovementFOVMod(), 1.0f, 1e-3f);
}

TEST_F(CameraRigTest, ADelayAboveAHundredthWaitsAndTheViewModelReachesTheShaders) {
    Build();
    fov->SetCameraFOV(0.5f, 0.1f, 0.01f);
    Step(2);
    EXPECT_LT(fov->CameraFOV(), 80.0f) << "a hundredth of a second or less starts at once";
    Simulate(0.2f);
    fov->SetCameraFOV(1.0f, 0.1f, 0.5f);
    // 0.4 s is still inside the delay of 0.5 s, so the view stays at 80 × 0.5 = 40. The next 0.4 s
    // cover the rest of the delay and the tween of 0.1 s.
    Simulate(0.4f);
    EXPECT_NEAR(fov->CameraFOV(), 40.0f, 1e-3f);
    Simulate(0.4f);
    EXPECT_NEAR(fov->CameraFOV(), 80.0f, 1e-3f);

    EXPECT_FLOAT_EQ(ShaderGlobals::GetFloat("_FOVEnabled"), 1.0f);
    // No test code has set this 60; it is what the handler publishes on its own before the first
    // request.
    EXPECT_FLOAT_EQ(ShaderGlobals::GetFloat("_FOV"), 60.0f);
    fov->SetViewModelFOV(45.0f, 0.1f, 0.0f);
    Simulate(0.3f);
    // Read through the property id this time, which must reach the same global as the name does.
    EXPECT_FLOAT_EQ(ShaderGlobals::GetFloat(ShaderGlobals::PropertyToID("_FOV")), 45.0f);
    EXPECT_FLOAT_EQ(fov->ViewModelFOV(), 45.0f);
    fov->SetViewModelSize(0.8f);
    EXPECT_FLOAT_EQ(fov->ViewModelSize(), 0.8f);

    // Gone: the shader switch is off and the option no longer reaches it.
    SceneObject::DestroyImmediate(cameraRoot);
    EXPECT_FLOAT_EQ(ShaderGlobals::GetFloat("_FOVEnabled"), 0.0f);
    // No check follows the change: the option and one more frame just have to run through with the
    // handler destroyed.
    GraphicsOptions::Instance()->FieldOfView().SetValue(70.0f);
    Step();
}

TEST_F(CameraRigTest, TheCameraStandsAtEyeHeightFromTheStartAndSlidesWithTheBodyHeight) {
    Build();
    Step();
    EXPECT_NEAR(CameraY(), 1.7f, 1e-4f);

    // Stood at 1.8, then crouched to 1.2: down 0.6 over 0.33 s, half of it half-way (quadratic in-out).
    motor->HeightChanged.Raise(1.8f);
    // The event is raised by hand and the root stays at y 0, so the whole change comes from the
    // height: 1.8 is 0.2 below the default 2, which takes the camera from 1.7 to 1.5.
    Simulate(1.0f);
    const float standing = CameraY();
    EXPECT_NEAR(standing, 1.7f - 0.2f, 1e-3f);
    motor->HeightChanged.Raise(1.2f);
    Simulate(0.165f);
    EXPECT_NEAR(standing - CameraY(), 0.3f, 0.04f);
    // 0.165 + 0.2 = 0.365 s, which is past the end of the slide of 0.33 s.
    Simulate(0.2f);
    EXPECT_NEAR(standing - CameraY(), 0.6f, 1e-3f);
}

TEST_F(CameraRigTest, AStepUpIsFollowedSmoothlyOnTheGroundAndAlmostRigidlyInTheAir) {
    Build();
    Simulate(1.0f);  // the follow speed has settled at 20
    const float before = CameraY();
    // The root jumps 0.3 m in one go. The camera must cover less than half of it in the first
    // frame, more than half but not all 0.05 s later, and the whole of it in the end.
    root->GetTransform().SetPosition({0.0f, 0.3f, 0.0f});
    Step();
    EXPECT_LT(CameraY() - before, 0.15f);
    Simulate(0.05f);
    EXPECT_GT(CameraY() - before, 0.15f);
    EXPECT_LT(CameraY() - before, 0.28f);
    Simulate(1.0f);
    EXPECT_NEAR(CameraY() - before, 0.3f, 1e-3f);

    motor->grounded = false;
    // Gives the follow speed time to change over to its airborne value before the jump is
    // measured.
    Simulate(1.0f);
    const float flying = CameraY();
    root->GetTransform().SetPosition({0.0f, 1.3f, 0.0f});
    Step(2);
    // More than 0.9 of the 1 m jump within two frames, where on the ground one frame gave less
    // than half.
    EXPECT_GT(CameraY() - flying, 0.9f);
}

}  // namespace
