/*
 * On each physics step, sums downforce along the car's own down axis and drag against its velocity
 * into one force on the body. A missing or kinematic body is skipped.
 */
#include "vehicle/AeroDynamics/Veltrum_AeroDynamics.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Physics/Rigidbody.h"
#include "vehicle/Controller/Veltrum_CarController.h"

CAMPER_REGISTER_TYPE(Veltrum_AeroDynamics)
CAMPER_DEFINE_FIELDS(Veltrum_AeroDynamics)

void Veltrum_AeroDynamics::OnFixedUpdate() {
    Veltrum_CarController* car = CarController();
    engine::Rigidbody* body = car ? car->Rigid() : nullptr;
    if (!body || body->IsKinematic()) return;
    const engine::Vector3 velocity = body->Velocity();
    const float speed = glm::length(velocity);
    // Near standstill there is no direction to take: the drag below divides by speed, which must
    // not be zero.
    if (!std::isfinite(speed) || speed < 0.01f) return;
    // At 20 m/s this is 400, so the default factors give 200 N of downforce and 320 N of drag.
    const float squared = speed * speed;
    engine::Vector3 force =
        -car->GetTransform().Up() * (std::isfinite(downForce) ? downForce * squared : 0.0f);
    // A non-finite factor drops only its own share of the force; the other still applies.
    if (std::isfinite(airResistance)) force -= velocity / speed * airResistance * squared;
    body->AddForce(force);
}
