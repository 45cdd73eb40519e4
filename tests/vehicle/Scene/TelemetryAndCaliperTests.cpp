/*
 * Runs the test van with a telemetry panel beside it and compares the label texts with the car's
 * live values, then checks how a brake caliper is attached to a wheel. The panel reaches the car
 * through the scene manager's active player vehicle, so the tests set that field and then drive
 * for the texts to refresh. The caliper does its setup when its object is activated, which is why
 * its wheel is assigned while the object is still inactive.
 */
#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "engine/Math/Quat.h"
#include "engine/Widgets/Text.h"
#include "tests/vehicle/Controller/VanFixture.h"
#include "vehicle/Controller/Veltrum_SceneManager.h"
#include "vehicle/Scene/Veltrum_Caliper.h"
#include "vehicle/Scene/Veltrum_Telemetry.h"

using namespace engine;

namespace {

// The test van as the player's car, with a telemetry panel of two wheel rows and its other labels.
class TelemetryTest : public vehicle_test::DriveTest {
protected:
    void SetUp() override {
        DriveTest::SetUp();
        cars = SceneObject::Create("Cars")->AddComponent<Veltrum_SceneManager>();
        SceneObject* panel = SceneObject::Create("Telemetry");
        // The panel stays inactive until both rows have their labels, so the component never runs
        // with half-filled rows.
        panel->SetActive(false);
        telemetry = panel->AddComponent<Veltrum_Telemetry>();
        telemetry->wheelInfos.resize(2);
        for (Veltrum_Telemetry::WheelInfo& row : telemetry->wheelInfos) {
            row.wheelName = Label();
            row.Torque_Wheel = Label();
            row.Angle_Wheel = Label();
            row.GroundHit_Wheel = Label();
        }
        panel->SetActive(true);
    }
    Text* Label() { return SceneObject::Create("Label")->AddComponent<Text>(); }

    Veltrum_SceneManager* cars = nullptr;
    Veltrum_Telemetry* telemetry = nullptr;
};

}  // namespace

TEST_F(TelemetryTest, TwoRowsOnAFourWheeledCarFillThoseTwoWithTheWheelsLiveFigures) {
    Drive({.throttleInput = 1.0f, .steerInput = 0.5f}, 0.5f);
    // No player's car yet: nothing is shown.
    EXPECT_EQ(telemetry->wheelInfos[0].wheelName->GetText(), "");
    EXPECT_EQ(telemetry->CarController(), nullptr);

    // The panel is already running; naming the player's car is enough for it to be picked up
    // during the next drive.
    cars->activePlayerVehicle = car;
    Drive({.throttleInput = 1.0f, .steerInput = 0.5f}, 0.5f);
    EXPECT_EQ(telemetry->CarController(), car);
    EXPECT_EQ(telemetry->wheelInfos[0].wheelName->GetText(), "Name: Wheel0");
    EXPECT_EQ(telemetry->wheelInfos[1].wheelName->GetText(), "Name: Wheel1");
    // The front wheels steer and do not drive.
    EXPECT_EQ(telemetry->wheelInfos[0].Torque_Wheel->GetText(), "Torque: 0");
    EXPECT_EQ(telemetry->wheelInfos[0].Angle_Wheel->GetText(),
              fmt::format("Angle: {:.0f}", Part(0)->SteerAngle()));
    // Matching the live angle would also pass if the wheel had not turned at all, so a rounded
    // zero is ruled out separately.
    EXPECT_NE(telemetry->wheelInfos[0].Angle_Wheel->GetText(), "Angle: 0");
    EXPECT_EQ(telemetry->wheelInfos[1].GroundHit_Wheel->GetText(), "Hit: Ground");
}

TEST_F(TelemetryTest, TheAidsSpeedsGearAndBothSetsOfInputsAreShownInTheirFormats) {
    Text* abs = Label();
    Text* gear = Label();
    Text* controllable = Label();
    Text* throttlePlayer = Label();
    Text* throttleVehicle = Label();
    Text* speed = Label();
    // Labels can be attached while the panel is running; their texts are filled in during the
    // drive below.
    telemetry->ABS = abs;
    telemetry->gear = gear;
    telemetry->controllable = controllable;
    telemetry->throttle_P = throttlePlayer;
    telemetry->throttle_V = throttleVehicle;
    telemetry->physicalSpeed = speed;
    cars->activePlayerVehicle = car;
    Drive({.throttleInput = 0.75f}, 2.0f);
    EXPECT_EQ(abs->GetText(), "ABS: Not Equipped");  // the test van has no stability part
    // The gear index counts from zero and the label from one, so index 0 reads "Gear: 1".
    EXPECT_EQ(gear->GetText(), fmt::format("Gear: {}", car->currentGear() + 1));
    EXPECT_EQ(controllable->GetText(), "Controllable: True");
    // The override drives; the player asks nothing.
    EXPECT_EQ(throttlePlayer->GetText(), "Player Throttle: 0.00");
    EXPECT_EQ(throttleVehicle->GetText(), "Vehicle Throttle: 0.75");
    EXPECT_EQ(speed->GetText(), fmt::format("Physical Speed: {:.0f}", car->speed()));

    // Six seconds leave time to stop and then, with the brake still held, to go into reverse. The
    // assert makes sure of that before the label is read.
    Drive({.brakeInput = 1.0f}, 6.0f);
    ASSERT_TRUE(car->reversingNow());
    EXPECT_EQ(gear->GetText(), "Gear: R");
}

TEST_F(TelemetryTest, ACaliperHangsOnAPivotThatFollowsItsWheelsModelAndSteering) {
    // A caliper with no wheel says so and rests.
    SceneObject* loose = SceneObject::Create("Loose Caliper");
    // Activation is what triggers the caliper's check for a wheel, and here the wheel is still
    // unset.
    loose->SetActive(false);
    loose->AddComponent<Veltrum_Caliper>();
    loose->SetActive(true);
    EXPECT_TRUE(
        log.Contains("WheelCollider is not selected for this caliper named Loose Caliper", LogLevel::Error));
    EXPECT_FALSE(loose->GetComponent<Veltrum_Caliper>()->Enabled());

    Veltrum_WheelCollider* wheel = Part(0);
    ASSERT_NE(wheel, nullptr);
    SceneObject* model = SceneObject::Create("Model", &wheels[0]->GetTransform());
    wheel->wheelModel = &model->GetTransform();
    SceneObject* object = SceneObject::Create("Caliper", &car->GetTransform());
    object->GetTransform().SetPosition(wheels[0]->GetTransform().Position() + Vector3(0.1f, 0.2f, 0.0f));
    // Taken before activation, because the caliper is then moved under a new parent and must not
    // shift in the world.
    const Vector3 placed = object->GetTransform().Position();
    object->SetActive(false);
    auto* caliper = object->AddComponent<Veltrum_Caliper>();
    caliper->wheelCollider = wheel;
    object->SetActive(true);

    Transform* pivot = caliper->NewPivot();
    ASSERT_NE(pivot, nullptr);
    EXPECT_EQ(pivot->GetSceneObject().Name(), "Pivot_Caliper");
    EXPECT_EQ(pivot->Parent(), &wheels[0]->GetTransform());
    EXPECT_EQ(object->GetTransform().Parent(), pivot);
    EXPECT_LT(glm::distance(object->GetTransform().Position(), placed), 1e-4f);

    Drive({.steerInput = 1.0f}, 1.0f);
    const float steer = wheel->SteerAngle();
    // A clearly turned wheel is required first; near zero, a pivot that never rotates would pass
    // the next check too.
    ASSERT_GT(steer, 5.0f);
    EXPECT_NEAR(pivot->LocalEulerAngles().y, steer, 0.1f);
    // The pivot rides above the model's centre by half the suspension distance, along the wheel's
    // own up axis: a distance of 0.2 would put it 0.1 higher.
    const Vector3 raised = model->GetTransform().Position() +
                           wheels[0]->GetTransform().Up() * (wheel->suspensionDistance() * 0.5f);
    EXPECT_LT(glm::distance(pivot->Position(), raised), 1e-3f);
}
