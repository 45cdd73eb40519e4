#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Input/InputScript.h"
#include "tests/support/ContentFolder.h"
#include "tests/vehicle/Controller/VanFixture.h"
#include "vehicle/Controller/Veltrum.h"
#include "vehicle/Particles/Veltrum_Particles.h"
#include "vehicle/Stability/Veltrum_Stability.h"
#include "vehicle/Utilities/Veltrum_WheelSlipParticles.h"
#include "vehicle/Wheels/Veltrum_Axle.h"

using namespace engine;
using vehicle_test::DriveTest;
using Type = Veltrum_Settings::TransmissionType;
using Gear = Veltrum_Gearbox::AutomaticGear;

class DrivePartsTest : public DriveTest {
protected:
    // Steps until `seen` holds, for at most `seconds`; whether it did.
    template <class F>
    bool Within(float seconds, F seen) {
        for (float t = 0.0f; t < seconds; t += STEP) {
            Step(1, STEP);
            if (seen()) return true;
        }
        return false;
    }
};

TEST_F(DrivePartsTest, TheCarMakesItsWheelPartsAndOneAxleARowWithTheRolesOfItsWheels) {
    ASSERT_EQ(car->AllWheelColliders().size(), 4u);
    for (int i = 0; i < 4; ++i) ASSERT_NE(Part(i), nullptr);
    ASSERT_EQ(car->Axles().size(), 2u);
    Veltrum_Axle* front = car->FrontAxle();
    Veltrum_Axle* rear = car->RearAxle();
    EXPECT_EQ(front->leftWheelCollider.Get(), Part(0));
    EXPECT_EQ(front->rightWheelCollider.Get(), Part(1));
    EXPECT_TRUE(front->isSteer && !front->isPower && !front->isHandbrake);
    EXPECT_TRUE(rear->isPower && rear->isHandbrake && !rear->isSteer);

    // Each axle brakes with its own torque; the handbrake holds the rear only.
    front->maxBrakeTorque = 1200.0f;
    Drive({.brakeInput = 0.5f, .handbrakeInput = 1.0f}, 0.1f);
    EXPECT_FLOAT_EQ(Part(0)->BrakeTorque(), 600.0f);
    EXPECT_FLOAT_EQ(Part(1)->BrakeTorque(), 600.0f);
    EXPECT_FLOAT_EQ(Part(2)->BrakeTorque(), rear->maxHandbrakeTorque);
    Drive({.steerInput = -0.5f}, 0.1f);
    EXPECT_FLOAT_EQ(Part(0)->SteerAngle(), -0.5f * front->maxSteerAngle);
    EXPECT_FLOAT_EQ(Part(2)->SteerAngle(), 0.0f);
    EXPECT_FLOAT_EQ(Part(2)->BrakeTorque(), 0.0f);
}

TEST_F(DrivePartsTest, TheClutchSlipsPullingAwayThenClosesAndItsPedalOpensIt) {
    // Held down, the clutch pedal lets nothing through.
    Drive({.throttleInput = 1.0f, .clutchInput = 1.0f}, 1.0f);
    EXPECT_LT(std::abs(car->speed()), 0.5f);
    EXPECT_FLOAT_EQ(car->clutchInput_V(), 1.0f);

    input->OverrideInputs({.throttleInput = 1.0f});
    Step(5, STEP);
    // The engine holds above idle while the wheels turn too slowly for it.
    EXPECT_GT(car->engineRPM(), engine->MinEngineRPM() + 300.0f);
    EXPECT_GT(car->engineRPM(), std::abs(car->tractionWheelRPM2EngineRPM()));
    EXPECT_GT(car->clutchInput_V(), 0.3f);
    EXPECT_GT(car->speed(), 0.1f);
    ASSERT_TRUE(Within(3.0f, [&] { return car->clutchInput_V() == 0.0f; }));
    EXPECT_NEAR(car->engineRPM(), car->tractionWheelRPM2EngineRPM(), 1.0f);
}

TEST_F(DrivePartsTest, TheAutomaticShiftsUpAcceleratingAndDownAgainAsTheBrakeSlowsTheVan) {
    EXPECT_TRUE(Within(10.0f, [&] {
        input->OverrideInputs({.throttleInput = 1.0f});
        return gearbox->currentGear() >= 2;
    }));
    const float fast = car->speed();
    input->OverrideInputs({.brakeInput = 0.4f});
    EXPECT_TRUE(Within(10.0f, [&] { return gearbox->currentGear() == 0; }));
    EXPECT_LT(car->speed(), fast * 0.6f);
    EXPECT_FALSE(car->reversingNow());
}

TEST_F(DrivePartsTest, TheDrivingSelectorParksHoldsInNeutralDrivesForwardAndBackwardsByItsGear) {
    Veltrum::SetAutomaticGear(car, Type::Automatic_DNRP);
    gearbox->SetAutomaticGear(Gear::P);
    Drive({.throttleInput = 1.0f}, 2.0f);
    EXPECT_LT(std::abs(car->speed()), 0.3f);
    for (int i = 0; i < 4; ++i) EXPECT_GT(Part(i)->BrakeTorque(), 0.0f) << i;

    gearbox->SetAutomaticGear(Gear::N);
    Drive({.throttleInput = 1.0f}, 2.0f);
    EXPECT_LT(std::abs(car->speed()), 0.3f);
    EXPECT_GT(car->engineRPM(), engine->MinEngineRPM() + 1000.0f);  // revs freely

    // The brake pedal does not select reverse here; the selector does, and the throttle then drives
    // backwards.
    gearbox->SetAutomaticGear(Gear::D);
    Drive({.brakeInput = 1.0f}, 2.0f);
    EXPECT_FALSE(car->reversingNow());
    gearbox->SetAutomaticGear(Gear::R);
    Drive({.throttleInput = 1.0f}, 2.0f);
    EXPECT_TRUE(car->reversingNow());
    EXPECT_LT(car->speed(), -3.0f);
    EXPECT_GT(car->fuelInput_V(), 0.9f);
}

TEST_F(DrivePartsTest, WheelTelemetryIsLiveAndTheModelFollowsTheWheel) {
    SceneObject* model = SceneObject::Create("Tyre");
    Part(0)->wheelModel = &model->GetTransform();
    Part(0)->camber = 0.0f;
    Drive({.throttleInput = 0.5f, .steerInput = 1.0f}, 2.0f);
    const Veltrum_WheelCollider* front = Part(0);
    EXPECT_FLOAT_EQ(front->SteerAngle(), 35.0f);
    EXPECT_TRUE(front->IsGrounded());
    EXPECT_GT(front->BumpForce(), 1000.0f);
    EXPECT_NE(front->GetGroundHit().collider, nullptr);
    EXPECT_GT(Part(2)->MotorTorque(), 0.0f);
    EXPECT_FLOAT_EQ(front->MotorTorque(), 0.0f);
    EXPECT_GT(car->wheelRPM2Speed(), 1.0f);
    EXPECT_TRUE(car->IsGrounded());
    EXPECT_LT(glm::distance(model->GetTransform().Position(), wheels[0]->WorldPosition()), 1e-4f);
    EXPECT_LT(glm::abs(glm::dot(model->GetTransform().Rotation(), wheels[0]->WorldRotation())) - 1.0f, 1e-4f);
    // Switched off, a part no longer poses its model and takes its wheel off the car.
    Part(0)->alignWheels = false;
    const Vector3 kept = model->GetTransform().Position();
    Drive({.throttleInput = 0.5f}, 0.5f);
    EXPECT_EQ(model->GetTransform().Position(), kept);

    // Grip gone from the driven wheels: full throttle spins them.
    for (int i = 2; i < 4; ++i) wheels[i]->SetFrictionSlip(0.25f);
    Drive({.brakeInput = 1.0f}, 3.0f);
    gearbox->SetReverse(false);
    input->OverrideInputs({.throttleInput = 1.0f});
    EXPECT_TRUE(Within(1.0f, [&] { return Part(2)->wheelSlipAmountForward() > 0.3f; }));
}

TEST_F(DrivePartsTest, TractionControlAndAntiLockEngageWhenAWheelSpinsOrLocksAndNotOtherwise) {
    auto* stability = car->GetSceneObject().AddComponent<Veltrum_Stability>();
    EXPECT_EQ(car->Stability(), stability);
    bool tcs = false;
    bool abs = false;
    const auto watch = [&] {
        tcs = tcs || stability->TCSEngaged();
        abs = abs || stability->ABSEngaged();
        return false;
    };
    // Gentle driving on a good grip engages nothing.
    input->OverrideInputs({.throttleInput = 0.2f});
    Within(2.0f, watch);
    input->OverrideInputs({.brakeInput = 0.1f});
    Within(1.0f, watch);
    EXPECT_FALSE(tcs || abs);

    for (int i = 0; i < 4; ++i) wheels[i]->SetFrictionSlip(0.25f);
    input->OverrideInputs({.throttleInput = 1.0f});
    Within(3.0f, watch);
    EXPECT_TRUE(tcs);
    EXPECT_FALSE(abs);
    input->OverrideInputs({.brakeInput = 1.0f});
    Within(1.0f, watch);
    EXPECT_TRUE(abs);
    stability->SetEnabled(false);
    EXPECT_FALSE(stability->ABSEngaged());
}

TEST_F(DrivePartsTest, AStartedEngineCranksBeforeItRunsAndDrivesOnlyThen) {
    engine->StopEngine();
    engine->StartEngine();
    EXPECT_TRUE(car->engineStarting());
    EXPECT_FALSE(car->engineRunning());
    Drive({.throttleInput = 1.0f}, 0.5f);
    EXPECT_LT(std::abs(car->speed()), 0.3f);
    EXPECT_TRUE(car->engineStarting());
    engine->StartEngine();  // cranking already: the wait does not begin again
    ASSERT_TRUE(Within(0.4f, [&] { return car->engineRunning(); }));
    EXPECT_FALSE(car->engineStarting());
    Drive({.throttleInput = 1.0f}, 1.0f);
    EXPECT_GT(car->speed(), 3.0f);

    // Clearing the running flag while it cranks stops it for good.
    engine->StopEngine();
    engine->StartEngine();
    engine->SetEngineRunning(false);
    Drive({}, 1.0f);
    EXPECT_FALSE(car->engineRunning() || car->engineStarting());
}

// The shipped bindings, read from the game's content.
class KeyboardDriveTest : public DrivePartsTest {
protected:
    void SetUp() override {
        const std::filesystem::path shipped = std::filesystem::path(__FILE__).parent_path() /
                                              "../../../assets/Resources/Input/Veltrum_InputActions.json";
        std::ifstream file(shipped);
        std::stringstream text;
        text << file.rdbuf();
        ASSERT_FALSE(text.str().empty()) << shipped;
        content.Resource("Input/Veltrum_InputActions", text.str());
        DriveTest::SetUp();
        input->DisableOverrideInputs();
    }
    // Plays the script a frame at a time.
    void Play(std::string_view text) {
        std::string error;
        const std::optional<InputScript> script = InputScript::Parse(text, error);
        ASSERT_TRUE(script) << error;
        InputScriptPlayer player(*script);
        while (!player.Finished()) {
            player.NextFrame(STEP);
            if (!player.Finished()) Step(1, STEP);
        }
    }

    ContentFolder content;
};

TEST_F(KeyboardDriveTest, TheKeysDriveSteerHoldAndShiftTheManualBox) {
    Play("2s Vertical=1 Horizontal=1");
    EXPECT_GT(car->speed(), 5.0f);
    EXPECT_FLOAT_EQ(car->fuelInput_P(), 1.0f);
    EXPECT_FLOAT_EQ(car->steerInput_P(), 1.0f);
    EXPECT_GT(Heading(), 3.0f);
    Play("3 Space");  // a key read in a frame reaches the wheels in the next one
    EXPECT_FLOAT_EQ(car->handbrakeInput_P(), 1.0f);
    EXPECT_GT(Part(3)->BrakeTorque(), 0.0f);

    // The plain automatic ignores the gear keys; the manual box takes them, once a press.
    const int before = gearbox->currentGear();
    Play("1 H!\n2");
    EXPECT_EQ(gearbox->currentGear(), before);
    Veltrum::SetAutomaticGear(car, Type::Manual);
    Play("1 H!\n5\n1 H!\n5");
    EXPECT_EQ(gearbox->currentGear(), before + 2);
    Play("1 G!\n5");
    EXPECT_EQ(gearbox->currentGear(), before + 1);

    // Without the player's control, and under another's override, the keys do nothing.
    car->canControl = false;
    Play("1 H! Vertical=1");
    EXPECT_EQ(gearbox->currentGear(), before + 1);
    EXPECT_FLOAT_EQ(car->fuelInput_P(), 0.0f);
    car->canControl = true;
    input->OverrideInputs({.brakeInput = 1.0f});
    Play("1 H! Vertical=1");
    EXPECT_EQ(gearbox->currentGear(), before + 1);
    EXPECT_FLOAT_EQ(car->fuelInput_P(), 1.0f);  // still read, for the record
    EXPECT_FLOAT_EQ(car->fuelInput_V(), 0.0f);
}

TEST_F(DrivePartsTest, ASpawnedCarComesAsAskedAndKeepsItsEngineOffPastItsFirstSteps) {
    Veltrum_CarController* copy =
        Veltrum::SpawnTullmere(*car, {20, 1.1f, 0}, Quaternion(1, 0, 0, 0), false, false, false);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, car);
    Step(5, STEP);
    EXPECT_FALSE(copy->canControl);
    EXPECT_FALSE(copy->engineRunning());
    EXPECT_NEAR(copy->GetTransform().Position().x, 20.0f, 0.1f);

    Veltrum::SetBehavior(2);
    EXPECT_TRUE(Veltrum_Settings::Instance().overrideBehavior);
    EXPECT_EQ(Veltrum_Settings::Instance().behaviorSelectedIndex, 2);
}

TEST_F(DrivePartsTest, StabilityControlBrakesWhenTheVanTurnsOtherwiseThanItsSteeringOnly) {
    auto* stability = car->GetSceneObject().AddComponent<Veltrum_Stability>();
    bool esp = false;
    const auto watch = [&] {
        esp = esp || stability->ESPEngaged();
        return false;
    };
    input->OverrideInputs({.throttleInput = 1.0f});
    Within(4.0f, watch);
    input->OverrideInputs({.throttleInput = 0.3f, .steerInput = 0.2f});
    Within(1.0f, watch);
    EXPECT_FALSE(esp);  // straight on, and a gentle bend that the tyres follow

    // The rear lets go in a hard turn: the van yaws past what the steering asks.
    for (int i = 2; i < 4; ++i) wheels[i]->SetFrictionSlip(0.3f);
    input->OverrideInputs({.steerInput = 1.0f});
    Within(1.5f, watch);
    EXPECT_TRUE(esp);
}

// Ground particles from the content, under the default ground the van stands on.
class WheelParticlesTest : public DrivePartsTest {
protected:
    void SetUp() override {
        content.Resource("Effects/Dust", R"({"$type": "Template", "root": {"name": "Dust",
            "components": [{"$type": "ParticleSystem"}]}})");
        content.Resource(
            "Veltrum_GroundMaterials",
            R"({"$type": "Veltrum_GroundMaterials", "frictions": [{"groundParticles": "Effects/Dust"}]})");
        DriveTest::SetUp();
        car->GetSceneObject().AddComponent<Veltrum_Particles>();
    }
    // The slide particles made under a wheel.
    std::vector<Veltrum_WheelSlipParticles*> Dust(int i) const {
        return wheels[i]->GetComponentsInChildren<Veltrum_WheelSlipParticles>(true);
    }

    ContentFolder content;
};

TEST_F(WheelParticlesTest, ASpinningWheelThrowsUpItsGroundsParticlesMadeOnceAndStopsThemWhenItGrips) {
    Drive({.throttleInput = 0.2f}, 1.0f);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Dust(i).empty()) << i;

    // While the spinning wheel slips, its ground's particles run under it.
    const auto throwing = [&] { return Dust(2).size() == 1u && Dust(2)[0]->WheelParticles()->EmissionEnabled(); };
    for (int i = 2; i < 4; ++i) wheels[i]->SetFrictionSlip(0.25f);
    input->OverrideInputs({.throttleInput = 1.0f});
    EXPECT_TRUE(Within(1.0f, throwing));
    EXPECT_TRUE(Dust(0).empty());  // the front wheels roll with grip

    Drive({.brakeInput = 0.05f}, 2.0f);
    ASSERT_EQ(Dust(2).size(), 1u);
    EXPECT_FALSE(Dust(2)[0]->WheelParticles()->EmissionEnabled());
    input->OverrideInputs({.throttleInput = 1.0f});
    EXPECT_TRUE(Within(1.0f, throwing));
    EXPECT_EQ(Dust(2).size(), 1u);
}
