#pragma once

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
#include "vehicle/Wheels/Veltrum_WheelCollider.h"

namespace vehicle_test {
using namespace engine;

// A 2,000 kg van on a wide floor: steered front wheels, driven rear ones, an engine, an automatic
// gearbox and a differential, and no wheel parts or axles of its own (the car makes them); one
// fixed step of 1/50 s a frame. Wheels 0 and 1 are the front left and right, 2 and 3 the rear.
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
            wheels[i] = child->AddComponent<WheelCollider>();
            wheels[i]->SetRoles(i < 2, i >= 2, true);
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

    // The car's part beside physics wheel `i`.
    Veltrum_WheelCollider* Part(int i) const { return wheels[i]->GetComponent<Veltrum_WheelCollider>(); }

    Rigidbody* body = nullptr;
    WheelCollider* wheels[4] = {};
    Veltrum_CarController* car = nullptr;
    Veltrum_Engine* engine = nullptr;
    Veltrum_Input* input = nullptr;
    Veltrum_Gearbox* gearbox = nullptr;
};

}  // namespace vehicle_test
