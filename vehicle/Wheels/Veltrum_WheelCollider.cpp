/*
 * Wraps the physics wheel on the same object: getters read its live figures, while deflating,
 * inflating and enabling write to it. Everything reaches it through WheelCollider(), which looks
 * it up once and keeps it, and without one the figures read as 0 and the writes do nothing. Each
 * late update the model takes the physics wheel's pose, with camber added to the picture only.
 */
#include "vehicle/Wheels/Veltrum_WheelCollider.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "vehicle/Controller/Veltrum_CarController.h"

CAMPER_REGISTER_TYPE(Veltrum_WheelCollider)
CAMPER_DEFINE_FIELDS(Veltrum_WheelCollider)

engine::WheelCollider* Veltrum_WheelCollider::WheelCollider() const {
    // Looked up again on each call until one is found; the reference is mutable so that const
    // getters can fill it.
    if (!_wheel) _wheel = GetComponent<engine::WheelCollider>();
    return _wheel.Get();
}

float Veltrum_WheelCollider::Read(float (engine::WheelCollider::*figure)() const) const {
    const engine::WheelCollider* wheel = WheelCollider();
    return wheel ? (wheel->*figure)() : 0.0f;
}

namespace {
// Lives as long as the program, so GetGroundHit can return a reference even without a physics
// wheel.
const engine::WheelContact NO_CONTACT;
}  // namespace

float Veltrum_WheelCollider::MotorTorque() const {
    return Read(&engine::WheelCollider::MotorTorque);
}
float Veltrum_WheelCollider::BrakeTorque() const {
    return Read(&engine::WheelCollider::BrakeTorque);
}
float Veltrum_WheelCollider::SteerAngle() const {
    return Read(&engine::WheelCollider::SteerAngle);
}
float Veltrum_WheelCollider::Rpm() const {
    return Read(&engine::WheelCollider::Rpm);
}
float Veltrum_WheelCollider::BumpForce() const {
    const engine::WheelCollider* wheel = WheelCollider();
    // A wheel in the air carries no load, whatever its compression reads.
    if (!wheel || !wheel->IsGrounded()) return 0.0f;
    return wheel->SuspensionStiffness() * wheel->SuspensionTravel() * wheel->Compression();
}
float Veltrum_WheelCollider::ForwardSlip() const {
    return Read(&engine::WheelCollider::ForwardSlip);
}
float Veltrum_WheelCollider::SidewaysSlip() const {
    return Read(&engine::WheelCollider::SidewaysSlip);
}
float Veltrum_WheelCollider::wheelSlipAmountForward() const {
    const engine::WheelCollider* wheel = WheelCollider();
    if (!wheel) return 0.0f;
    // The tyre slips one way or the other: locking when the brake holds it, spinning under drive.
    return wheel->BrakeTorque() > 0.0f ? -wheel->ForwardSlip() : wheel->ForwardSlip();
}
float Veltrum_WheelCollider::wheelSlipAmountSideways() const {
    // A slide of 1 m/s gives 0.5; 3 m/s would give 1.5 and is held at 1.
    return std::clamp(SidewaysSlip() / FULL_SIDEWAYS_SLIDE, -1.0f, 1.0f);
}
bool Veltrum_WheelCollider::IsGrounded() const {
    const engine::WheelCollider* wheel = WheelCollider();
    return wheel && wheel->IsGrounded();
}
const engine::WheelContact& Veltrum_WheelCollider::GetGroundHit() const {
    const engine::WheelCollider* wheel = WheelCollider();
    return wheel ? wheel->Contact() : NO_CONTACT;
}
float Veltrum_WheelCollider::suspensionDistance() const {
    return Read(&engine::WheelCollider::SuspensionRestLength);
}
float Veltrum_WheelCollider::Radius() const {
    return Read(&engine::WheelCollider::Radius);
}

void Veltrum_WheelCollider::Deflate() {
    engine::WheelCollider* wheel = WheelCollider();
    // A second call while flat would save the reduced radius and grip as the full ones, and
    // Inflate could no longer restore them.
    if (_deflated || !wheel) return;
    _deflated = true;
    _inflatedRadius = wheel->Radius();
    _inflatedGrip = wheel->FrictionSlip();
    // The lower bound keeps a tenth of the radius even for a multiplier of 0, whereas grip may
    // drop to nothing. At the default 0.85, a 0.4 m wheel shrinks to 0.34 m, which Radius() then
    // reports.
    wheel->SetRadius(_inflatedRadius * std::clamp(deflatedRadiusMultiplier, 0.1f, 1.0f));
    wheel->SetFrictionSlip(_inflatedGrip * std::clamp(deflatedGripMultiplier, 0.0f, 1.0f));
}

void Veltrum_WheelCollider::Inflate() {
    engine::WheelCollider* wheel = WheelCollider();
    if (!_deflated || !wheel) return;
    _deflated = false;
    // Puts back the figures saved by Deflate, overwriting changes made to either while the tyre
    // was flat.
    wheel->SetRadius(_inflatedRadius);
    wheel->SetFrictionSlip(_inflatedGrip);
}

void Veltrum_WheelCollider::Initialize() {
    Veltrum_Component::Initialize();
    WheelCollider();
}

void Veltrum_WheelCollider::OnEnable() {
    Veltrum_Component::OnEnable();
    if (engine::WheelCollider* wheel = WheelCollider()) wheel->SetEnabled(true);
}

void Veltrum_WheelCollider::OnDisable() {
    Veltrum_Component::OnDisable();
    if (engine::WheelCollider* wheel = WheelCollider()) wheel->SetEnabled(false);
}

void Veltrum_WheelCollider::OnLateUpdate() {
    if (alignWheels) PoseModel();
}

float Veltrum_WheelCollider::Side() const {
    const Veltrum_CarController* car = CarController();
    const engine::Vector3 position = GetTransform().Position();
    const float x =
        car ? car->GetTransform().InverseTransformPoint(position).x : GetTransform().LocalPosition().x;
    // A wheel exactly on the centre line counts as right, so the result is never 0 and camber
    // always has a direction.
    return x < 0.0f ? -1.0f : 1.0f;
}

void Veltrum_WheelCollider::PoseModel() {
    engine::Transform* model = wheelModel.Get();
    const engine::WheelCollider* wheel = WheelCollider();
    // The model keeps its last pose while the physics wheel belongs to no vehicle.
    if (!model || !wheel || !wheel->Vehicle()) return;
    engine::Quaternion rotation = wheel->WorldRotation();
    if (camber != 0.0f && std::isfinite(camber)) {
        // Leaned about the way the wheel rolls, which its spin leaves alone.
        const engine::Vector3 axle = rotation * engine::Vector3(1, 0, 0);
        const engine::Vector3 up =
            CarController() ? CarController()->GetTransform().Up() : engine::Vector3(0, 1, 0);
        const engine::Vector3 rolling = glm::normalize(glm::cross(axle, up));
        // Multiplied from the left, the lean is applied in world space after the wheel's own
        // rotation. With the axle along +x and up along +y, the rolling axis is +z; camber 5 then
        // turns a right wheel by 5 degrees and a left one by -5, so both tops lean inwards.
        rotation = glm::angleAxis(glm::radians(Side() * camber), rolling) * rotation;
    }
    model->SetPositionAndRotation(wheel->WorldPosition(), rotation);
}
