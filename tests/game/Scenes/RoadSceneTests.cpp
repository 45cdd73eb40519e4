#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/Content/SceneLoader.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/SceneObject.h"
#include "engine/Math/Quat.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Physics/WheelCollider.h"
#include "engine/Rendering/Camera.h"
#include "engine/Widgets/Text.h"
#include "tests/support/EngineTest.h"
#include "vehicle/Camera/Veltrum_Camera.h"
#include "vehicle/Controller/Veltrum.h"
#include "vehicle/Controller/Veltrum_CarController.h"
#include "vehicle/Controller/Veltrum_Events.h"
#include "vehicle/Controller/Veltrum_Input.h"
#include "vehicle/Controller/Veltrum_SceneManager.h"
#include "vehicle/Scene/Veltrum_Telemetry.h"

using namespace engine;

// The shipped driving course with its van, as the headless run plays it.
class RoadSceneTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        ASSERT_NE(SceneLoader::Load("Road"), nullptr);
        Step();
        const Veltrum_SceneManager* cars = Veltrum_SceneManager::Instance();
        ASSERT_NE(cars, nullptr);
        van = cars->activePlayerVehicle.Get();
        ASSERT_NE(van, nullptr);
        Simulate(1.0f);  // settles on its springs
    }
    Vector3 Position() const { return van->GetTransform().Position(); }
    Vector3 Named(const char* name) const { return runtime->FindObject(name)->GetTransform().Position(); }
    // Creeps forward at walking pace, with the throttle eased off above 5 km/h.
    void Creep() {
        van->Inputs()->OverrideInputs({.throttleInput = van->speed() < 5.0f ? 0.35f : 0.0f});
        Step();
    }

    Veltrum_CarController* van = nullptr;
};

TEST_F(RoadSceneTest, TheCourseStartsWithThePlayerAtTheWheelOfItsVanAndTheVehicleCameraOnIt) {
    EXPECT_TRUE(van->Enabled());
    EXPECT_TRUE(van->engineRunning());
    EXPECT_EQ(Veltrum_Events::ActivePlayerVehicleVariable()->Value().Get(), &van->GetSceneObject());
    const auto* follow = runtime->FindFirstObjectOfType<Veltrum_Camera>();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->Target(), van);
    ASSERT_NE(follow->actualCamera(), nullptr);
    EXPECT_TRUE(follow->actualCamera()->Enabled());
    EXPECT_EQ(Veltrum_SceneManager::Instance()->activePlayerCamera.Get(), follow->actualCamera());
    // Resting on its four wheels at the start point.
    EXPECT_LT(glm::distance(Vector3(Position().x, 0, Position().z), Vector3(0, 0, 5)), 0.2f);
    for (const WheelCollider* wheel : van->GetComponentsInChildren<WheelCollider>())
        EXPECT_TRUE(wheel->Contact().grounded) << wheel->Name();
    // The telemetry panel follows it: four wheel rows, the aids fitted.
    const auto* telemetry = runtime->FindFirstObjectOfType<Veltrum_Telemetry>();
    ASSERT_NE(telemetry, nullptr);
    EXPECT_EQ(telemetry->CarController(), van);
    ASSERT_EQ(telemetry->wheelInfos.size(), 4u);
    EXPECT_EQ(telemetry->wheelInfos[3].wheelName->GetText(), "Name: RR");
    EXPECT_EQ(telemetry->wheelInfos[3].GroundHit_Wheel->GetText(), "Hit: Ground");
    EXPECT_EQ(telemetry->ABS->GetText(), "ABS: Not Engaged");
    EXPECT_EQ(telemetry->gear->GetText(), "Gear: 1");
}

TEST_F(RoadSceneTest, OverTheKerbAtWalkingPaceIntoTheLiftThenParkedOnTheSlopeItStaysPut) {
    // Lined up before the pavement's kerb.
    Veltrum::Transport(van, Vector3(30, 1.0f, 24), Quaternion(1, 0, 0, 0));
    Simulate(1.0f);
    const float pavementTop = 0.1f;
    const Vector3 spot = Named("Slope Spot");
    float lowestOnPavement = 1e9f;
    bool lifted = false;
    for (int i = 0; i < 60 * 30 && !lifted; ++i) {
        Creep();
        for (const WheelCollider* wheel : van->GetComponentsInChildren<WheelCollider>()) {
            const WheelContact& contact = wheel->Contact();
            if (contact.grounded && contact.point.z > 31.0f)
                lowestOnPavement = std::min(lowestOnPavement, contact.point.y);
        }
        lifted = glm::distance(Position(), spot) < 3.0f;
    }
    ASSERT_TRUE(lifted) << "the van never reached the lift";
    // Every wheel on the pavement stood on its top, none sank into the kerb.
    EXPECT_GT(lowestOnPavement, pavementTop - 0.01f);

    // Parked on the slope with the handbrake on.
    van->Inputs()->OverrideInputs({.handbrakeInput = 1.0f});
    Simulate(3.0f);
    const Vector3 parked = Position();
    Simulate(10.0f);
    EXPECT_LT(glm::distance(Position(), parked), 0.01f);
    // It stands on the slope, not on the field below it.
    EXPECT_GT(parked.y, 2.0f);
}

TEST_F(RoadSceneTest, TheTeleporterAtTheEndOfTheStraightSendsTheVanBackToTheStart) {
    Veltrum::Transport(van, Vector3(0, 1.0f, 1000), Quaternion(1, 0, 0, 0));
    van->Inputs()->OverrideInputs({.throttleInput = 1.0f});
    bool back = false;
    for (int i = 0; i < 60 * 10 && !back; ++i) {
        Step();
        back = Position().z < 100.0f;
    }
    ASSERT_TRUE(back);
    EXPECT_LT(glm::distance(Position(), Named("Start Point")), 1.0f);
}
