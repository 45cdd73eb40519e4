/*
 * Gathers an axle's wheel references into one list, which both the handing out of roles and the
 * position figure go through. An unset side is therefore skipped in both, and an axle without
 * wheels gets no roles and reports position 0.
 */
#include "vehicle/Wheels/Veltrum_Axle.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "vehicle/Controller/Veltrum_CarController.h"
#include "vehicle/Wheels/Veltrum_WheelCollider.h"

CAMPER_REGISTER_TYPE(Veltrum_Axle)
CAMPER_DEFINE_FIELDS(Veltrum_Axle)

std::vector<Veltrum_WheelCollider*> Veltrum_Axle::Wheels() const {
    std::vector<Veltrum_WheelCollider*> wheels;
    if (Veltrum_WheelCollider* left = leftWheelCollider.Get()) wheels.push_back(left);
    Veltrum_WheelCollider* right = rightWheelCollider.Get();
    // One collider set on both sides is listed once.
    if (right && right != leftWheelCollider.Get()) wheels.push_back(right);
    return wheels;
}

void Veltrum_Axle::ApplyRoles() const {
    // The physics wheel has a single brake role, so a handbrake-only axle must claim it too.
    for (Veltrum_WheelCollider* wheel : Wheels())
        if (engine::WheelCollider* physics = wheel->WheelCollider())
            physics->SetRoles(isSteer, isPower, isBrake || isHandbrake);
}

float Veltrum_Axle::LocalZ() const {
    const std::vector<Veltrum_WheelCollider*> wheels = Wheels();
    if (wheels.empty()) return 0.0f;
    const Veltrum_CarController* car = CarController();
    float sum = 0.0f;
    for (const Veltrum_WheelCollider* wheel : wheels) {
        const engine::Vector3 position = wheel->GetTransform().Position();
        // Measured in the car's own space, so turning or moving the car leaves the result alone;
        // without a car it is world z.
        sum += car ? car->GetTransform().InverseTransformPoint(position).z : position.z;
    }
    return sum / static_cast<float>(wheels.size());
}
