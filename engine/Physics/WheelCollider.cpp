#include "engine/Physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Physics/RaycastVehicle.h"

namespace engine {

namespace {
// A value from code or content, kept finite and at least `floor`.
float AtLeast(float value, float floor) {
    return std::isfinite(value) ? std::max(value, floor) : floor;
}
float Finite(float value) {
    return std::isfinite(value) ? value : 0.0f;
}
}  // namespace

CAMPER_REGISTER_TYPE(WheelCollider)

void WheelCollider::SetRadius(float metres) {
    _radius = AtLeast(metres, 0.01f);
}

void WheelCollider::SetSuspension(float restLength, float travel) {
    _suspensionRestLength = AtLeast(restLength, 0.0f);
    _suspensionTravel = AtLeast(travel, 0.0f);
}

void WheelCollider::SetSpring(float stiffness, float dampingCompression, float dampingRelaxation) {
    _suspensionStiffness = AtLeast(stiffness, 0.0f);
    _dampingCompression = AtLeast(dampingCompression, 0.0f);
    _dampingRelaxation = AtLeast(dampingRelaxation, 0.0f);
}

void WheelCollider::SetFrictionSlip(float slip) {
    _frictionSlip = AtLeast(slip, 0.0f);
}

void WheelCollider::SetRollInfluence(float influence) {
    _rollInfluence = std::clamp(Finite(influence), 0.0f, 1.0f);
}

void WheelCollider::SetRoles(bool steers, bool drives, bool brakes) {
    _steers = steers;
    _drives = drives;
    _brakes = brakes;
}

void WheelCollider::SetSteerAngle(float degrees) {
    _steerAngle = std::clamp(Finite(degrees), -89.0f, 89.0f);
}

void WheelCollider::SetMotorTorque(float newtonMetres) {
    _motorTorque = Finite(newtonMetres);
    if (_motorTorque != 0.0f && _vehicle) _vehicle->Wake();
}

void WheelCollider::SetBrakeTorque(float newtonMetres) {
    _brakeTorque = AtLeast(newtonMetres, 0.0f);
}

void WheelCollider::Clean() {
    SetRadius(_radius);
    SetSuspension(_suspensionRestLength, _suspensionTravel);
    SetSpring(_suspensionStiffness, _dampingCompression, _dampingRelaxation);
    SetFrictionSlip(_frictionSlip);
    SetRollInfluence(_rollInfluence);
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::WheelCollider)
