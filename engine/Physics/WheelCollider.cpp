/*
 * Bounds a wheel's settings and inputs before they are stored, so that what the setters leave
 * behind is finite and in range. Clean passes the stored settings through the same setters, which
 * covers values that came from content. The inputs (steering, motor, brake) are not among the
 * serialised fields, so Clean leaves them out.
 */
#include "engine/Physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Physics/RaycastVehicle.h"

namespace engine {

namespace {
// A value from code or content, kept finite and within [floor, ceiling]; what is not a number goes to
// the floor. The ceilings sit far past any real wheel and keep Bullet's arithmetic sane.
float Within(float value, float floor, float ceiling) {
    // Infinity goes to the floor as well, not to the ceiling. The test comes first because a clamp
    // would hand NaN back unchanged.
    return std::isfinite(value) ? std::clamp(value, floor, ceiling) : floor;
}
// For ranges that span zero: a bad steering angle becomes straight ahead, where Within would give
// the floor of -89 degrees.
float Finite(float value) {
    return std::isfinite(value) ? value : 0.0f;
}
constexpr float MAX_LENGTH = 10.0f;      // m
constexpr float MAX_RATE = 1e8f;         // N/m, N·s/m
constexpr float MAX_TORQUE = 1e6f;       // N·m
constexpr float MAX_FRICTION = 100.0f;
}  // namespace

CAMPER_REGISTER_TYPE(WheelCollider)

void WheelCollider::SetRadius(float metres) {
    _radius = Within(metres, 0.01f, MAX_LENGTH);
}

void WheelCollider::SetSuspension(float restLength, float travel) {
    _suspensionRestLength = Within(restLength, 0.0f, MAX_LENGTH);
    _suspensionTravel = Within(travel, 0.0f, MAX_LENGTH);
}

void WheelCollider::SetSpring(float stiffness, float dampingCompression, float dampingRelaxation) {
    _suspensionStiffness = Within(stiffness, 0.0f, MAX_RATE);
    _dampingCompression = Within(dampingCompression, 0.0f, MAX_RATE);
    _dampingRelaxation = Within(dampingRelaxation, 0.0f, MAX_RATE);
}

void WheelCollider::SetFrictionSlip(float slip) {
    _frictionSlip = Within(slip, 0.0f, MAX_FRICTION);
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
    _motorTorque = std::clamp(Finite(newtonMetres), -MAX_TORQUE, MAX_TORQUE);
    // Tests the clamped value, so a torque of 0 or NaN does not wake the vehicle. The pointer is
    // null while the wheel belongs to none.
    if (_motorTorque != 0.0f && _vehicle) _vehicle->Wake();
}

void WheelCollider::SetBrakeTorque(float newtonMetres) {
    _brakeTorque = Within(newtonMetres, 0.0f, MAX_TORQUE);
}

// The roles are plain flags with no range to restore.
void WheelCollider::Clean() {
    SetRadius(_radius);
    SetSuspension(_suspensionRestLength, _suspensionTravel);
    SetSpring(_suspensionStiffness, _dampingCompression, _dampingRelaxation);
    SetFrictionSlip(_frictionSlip);
    SetRollInfluence(_rollInfluence);
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::WheelCollider)
