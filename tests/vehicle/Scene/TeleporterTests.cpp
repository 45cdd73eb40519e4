/*
 * Drives cars through a trigger box in simulated physics and checks where they end up, how fast
 * they move and which way they face. SetUp leaves the trigger without a transport component, so
 * each test adds the one under test before it calls MakeCar and Simulate. The box spans z 4 to 6,
 * and a car starting at the origin covers 7.5 m in the usual 1.5 s, so it would pass right through
 * if nothing moved it.
 */
#include <gtest/gtest.h>

#include "engine/Core/SceneObject.h"
#include "engine/Math/Quat.h"

#include <glm/gtc/quaternion.hpp>
#include "engine/Physics/BoxCollider.h"
#include "engine/Physics/Rigidbody.h"
#include "tests/support/EngineTest.h"
#include "vehicle/Controller/Veltrum_CarController.h"
#include "vehicle/Scene/Veltrum_Teleporter.h"

using namespace engine;

// A car gliding along +Z at 5 m/s, with no gravity, towards a trigger box 5 m ahead.
class TeleporterTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        trigger = SceneObject::Create("Trigger");
        auto* box = trigger->AddComponent<BoxCollider>();
        box->SetSize({6, 4, 2});
        box->SetIsTrigger(true);
        trigger->GetTransform().SetPosition({0, 0, 5});
        place = &SceneObject::Create("Place")->GetTransform();
        place->SetPosition({100, 0, 0});
        // A quarter turn differs from the car's own zero rotation, so a copied rotation can be
        // told from an untouched one.
        place->SetRotation(Quat::Euler(0, 90, 0));
    }
    Rigidbody* MakeCar(bool solid = true) {
        SceneObject* van = SceneObject::Create("Van");
        van->AddComponent<Veltrum_CarController>();
        van->AddComponent<BoxCollider>()->SetIsTrigger(!solid);
        auto* body = van->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetVelocity({0, 0, 5});
        return body;
    }

    SceneObject* trigger = nullptr;
    Transform* place = nullptr;
};

TEST_F(TeleporterTest, ACarDrivingInIsSentToTheSpawnPointAtRest) {
    trigger->AddComponent<Veltrum_Teleporter>()->spawnPoint = place;
    Rigidbody* car = MakeCar();
    Simulate(1.5f);
    EXPECT_NEAR(car->Position().x, 100.0f, 0.01f);
    EXPECT_NEAR(glm::length(car->Velocity()), 0.0f, 1e-4f);
    // The relative rotation has an angle near zero only when the car faces the way the place does.
    EXPECT_NEAR(glm::angle(car->Rotation() * glm::inverse(place->Rotation())), 0.0f, 1e-3f);
}

TEST_F(TeleporterTest, TheTransportTriggerKeepsSpeedOrTurnAsToldAndIgnoresTriggers) {
    auto* transport = trigger->AddComponent<Veltrum_TransportOnTrigger>();
    transport->transportToHere = place;
    transport->resetVelocity = false;
    transport->resetRotation = false;
    Rigidbody* ghost = MakeCar(false);
    Rigidbody* car = MakeCar();
    Simulate(1.5f);
    EXPECT_GT(car->Position().x, 99.0f);
    EXPECT_NEAR(car->Velocity().z, 5.0f, 1e-3f);
    EXPECT_NEAR(glm::angle(car->Rotation()), 0.0f, 1e-3f);
    // A car's trigger volume moves nobody.
    EXPECT_NEAR(ghost->Position().x, 0.0f, 1e-3f);
}

TEST_F(TeleporterTest, TriggersWithoutTheirPlaceMoveNoCarAndSaySoOnce) {
    trigger->AddComponent<Veltrum_Teleporter>();
    trigger->AddComponent<Veltrum_TransportOnTrigger>();
    Rigidbody* first = MakeCar();
    Rigidbody* second = MakeCar();
    // Two metres aside still lies within the box's x range of -3 to 3, and from z = -2 the car
    // reaches z = 8 in 2 s, so both cars cross the trigger.
    second->SetPosition({2, 0, -2});
    Simulate(2.0f);
    EXPECT_GT(first->Position().z, 5.0f);
    // Two components met by two cars would give four warnings if every entry logged; two is one
    // per component.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}
