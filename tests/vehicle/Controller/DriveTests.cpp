#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/Core/SceneObject.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Physics/RaycastVehicle.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Physics/WheelCollider.h"
#include "tests/engine/Physics/StaticBox.h"
#include "tests/support/EngineTest.h"
#include "vehicle/Controller/Veltrum_CarController.h"
#include "vehicle/Controller/Veltrum_Engine.h"
#include "vehicle/Controller/Veltrum_Gearbox.h"
#include "vehicle/Controller/Veltrum_Input.h"

using namespace engine;

// A 2,000 kg van on a wide floor: steered front wheels, driven rear ones, an engine, an automatic
// gearbox and a differential; one fixed step of 1/50 s a frame.
class DriveTest : public testing_support::EngineTest {
protected:
    static constexpr float STEP = 0.02f;

    void SetUp() override {
        physics_test::CreateStaticBox("Ground", Vector3(0, -0.5f, 0), Vector3(600, 1, 600));
        SceneObject* van = SceneObject::Create("Van");
        van->SetActive(false);
        van->GetTransform().SetPosition({0, 1.1f, 0});
        van->AddComponent<BoxCollider>()->SetSize(Vector3(1.8f, 0.8f, 4.2f));
        body = van->AddComponent<Rigidbody>();
        body->SetMass(2000.0f);
        van->AddComponent<RaycastVehicle>();
        car = van->AddComponent<Veltrum_CarController>();
        engine = van->AddComponent<Veltrum_Engine>();
        input = van->AddComponent<Veltrum_Input>();
        gearbox = van->AddComponent<Veltrum_Gearbox>();
        van->AddComponent<Veltrum_Differential>();
        const Vector3 corners[4] = {
            {-0.8f, -0.5f, 1.5f}, {0.8f, -0.5f, 1.5f}, {-0.8f, -0.5f, -1.5f}, {0.8f, -0.5f, -1.5f}};
        for (int i = 0; i < 4; ++i) {
            SceneObject* child = SceneObject::Create("Wheel" + std::to_string(i));
            child->GetTransform().SetParent(&van->GetTransform(), false);
            child->GetTransform().SetLocalPosition(corners[i]);
            child->AddComponent<WheelCollider>()->SetRoles(i < 2, i >= 2, true);
        }
        van->SetActive(true);
        Drive({}, 1.0f);  // settles on its springs
    }
    void Drive(const Veltrum_Inputs& pedals, float seconds) {
        input->OverrideInputs(pedals);
        Simulate(seconds, STEP);
    }
    float Heading() const {
        const Vector3 f = car->GetTransform().Forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }

    Rigidbody* body = nullptr;
    Veltrum_CarController* car = nullptr;
    Veltrum_Engine* engine = nullptr;
    Veltrum_Input* input = nullptr;
    Veltrum_Gearbox* gearbox = nullptr;
};

TEST_F(DriveTest, ThrottleFromRestPullsAwayThroughTheGearsAndTheBrakeStopsIt) {
    ASSERT_TRUE(engine->EngineRunning());
    EXPECT_NEAR(car->speed(), 0.0f, 0.5f);
    Drive({.throttleInput = 1.0f}, 6.0f);
    EXPECT_GT(car->speed(), 30.0f);
    EXPECT_GE(gearbox->currentGear(), 1);
    EXPECT_GT(engine->EngineRPM(), engine->MinEngineRPM());
    EXPECT_FALSE(car->reversingNow());

    // The brake brings it to a standstill (held on, it would then select reverse).
    input->OverrideInputs({.brakeInput = 1.0f});
    int steps = 0;
    while (car->speed() > 1.0f && steps < 300) {
        Step(1, STEP);
        ++steps;
    }
    EXPECT_LT(steps, 300);
}

TEST_F(DriveTest, TheBrakeHeldAtAStandstillReversesWithANegativeSpeedAndThrottleGoesForwardAgain) {
    Drive({.brakeInput = 1.0f}, 3.0f);
    EXPECT_TRUE(car->reversingNow());
    EXPECT_LT(car->speed(), -5.0f);
    Drive({.throttleInput = 1.0f}, 3.0f);  // brakes the backward roll first
    Drive({.throttleInput = 1.0f}, 3.0f);
    EXPECT_FALSE(car->reversingNow());
    EXPECT_GT(car->speed(), 5.0f);
}

TEST_F(DriveTest, SteeringTurnsTheVanAndAStoppedEngineOrNoControlDrivesNothing) {
    Drive({.throttleInput = 0.6f, .steerInput = 1.0f}, 4.0f);
    EXPECT_GT(Heading(), 20.0f);  // right is positive

    Drive({.brakeInput = 1.0f, .handbrakeInput = 1.0f}, 4.0f);  // the handbrake keeps it out of reverse
    EXPECT_FALSE(car->reversingNow());
    engine->StopEngine();
    Drive({.throttleInput = 1.0f}, 3.0f);
    EXPECT_LT(std::abs(car->speed()), 1.0f);
    engine->StartEngine();
    car->canControl = false;
    Drive({.throttleInput = 1.0f}, 3.0f);
    EXPECT_LT(std::abs(car->speed()), 1.0f);
}

TEST_F(DriveTest, WithTheEngineDeadTheBrakePedalBrakesToAStandstillAndHoldsThere) {
    Drive({.throttleInput = 1.0f}, 3.0f);
    engine->StopEngine();
    // Past the speed at which a running engine would take the pedal for reverse, and on.
    Drive({.brakeInput = 1.0f}, 6.0f);
    EXPECT_FALSE(car->reversingNow());
    const Vector3 stopped = car->GetTransform().Position();
    Drive({.brakeInput = 1.0f}, 5.0f);
    EXPECT_LT(glm::distance(car->GetTransform().Position(), stopped), 0.01f);
}
