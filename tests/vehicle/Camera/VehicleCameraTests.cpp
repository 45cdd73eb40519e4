/*
 * Steps the vehicle camera through its modes with the touch camera button, and checks how a field
 * of view component finds the cinematic camera above it. Each test builds its own objects, lets
 * frames do the work, and reads the result from transforms, events or the log.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Core/SceneObject.h"
#include "engine/Input/TouchControls.h"
#include "tests/support/EngineTest.h"
#include "vehicle/Camera/Veltrum_Camera.h"
#include "vehicle/Camera/Veltrum_CinematicCamera.h"
#include "vehicle/Controller/Veltrum_CarController.h"

using namespace engine;
using Mode = Veltrum_Camera::CameraMode;

class VehicleCameraTest : public testing_support::EngineTest {
protected:
    // Touch keys are static state, so one left down by a test that ended early would carry over
    // into the next.
    void TearDown() override {
        TouchControls::ReleaseAll();
        EngineTest::TearDown();
    }
    // One press of the touch rig's camera button.
    void PressCameraButton() {
        TouchControls::SetKey("C", true);
        Step();
        TouchControls::SetKey("C", false);
        Step();
    }
};

TEST_F(VehicleCameraTest, TheTouchRigsCameraButtonCyclesTheSixModes) {
    auto* van = SceneObject::Create("Van")->AddComponent<Veltrum_CarController>();
    van->GetTransform().SetPosition({10, 0, 0});
    auto* camera = SceneObject::Create("Vehicle Camera")->AddComponent<Veltrum_Camera>();
    camera->SetTarget(van);
    std::vector<Mode> told;
    camera->OnChangedCamera.Add([&](Mode mode) { told.push_back(mode); });
    Step();
    // Behind and above the car in the third-person view.
    const Vector3 p = camera->GetTransform().Position();
    EXPECT_NEAR(p.x, 10.0f, 1e-4f);
    EXPECT_LT(p.z, -5.0f);
    EXPECT_GT(p.y, 1.0f);

    // The camera starts in TPS, so MODE_COUNT presses go round once and the last notice is TPS
    // again.
    for (int i = 0; i < Veltrum_Camera::MODE_COUNT; ++i) PressCameraButton();
    EXPECT_EQ(told, (std::vector<Mode>{Mode::FPS, Mode::WHEEL, Mode::FIXED, Mode::CINEMATIC, Mode::TOP,
                                       Mode::TPS}));
    EXPECT_EQ(camera->cameraMode(), Mode::TPS);
}

TEST_F(VehicleCameraTest, TheCinematicFieldOfViewReachesItsCameraOrRestsWithOneLine) {
    SceneObject* rig = SceneObject::Create("Cinematic");
    auto* cinematic = rig->AddComponent<Veltrum_CinematicCamera>();
    SceneObject* child = SceneObject::Create("Shot");
    // Inactive until it has its parent, so the component wakes with the cinematic camera already
    // above it.
    child->SetActive(false);
    child->GetTransform().SetParent(&rig->GetTransform());
    auto* fov = child->AddComponent<Veltrum_FOVForCinematicCamera>();
    child->SetActive(true);
    Step();
    EXPECT_EQ(cinematic->targetFOV, 30.0f);

    auto* alone = SceneObject::Create("Alone")->AddComponent<Veltrum_FOVForCinematicCamera>();
    // With no cinematic camera to be found the component disables itself; three frames show that
    // the warning is not repeated.
    Step(3);
    EXPECT_FALSE(alone->Enabled());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(fov->CinematicCamera(), cinematic);
}
