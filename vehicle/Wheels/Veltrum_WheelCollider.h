#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Transform.h"
#include "engine/Math/Types.h"
#include "engine/Physics/WheelCollider.h"
#include "vehicle/Controller/Veltrum_Component.h"

// One wheel as the car's parts see it, beside the physics wheel on the same object: what the wheel
// does each step (torques, load, slip, what it stands on) and its look (the model it poses every
// frame, camber and caster, a flat tyre). Switched off, the physics wheel leaves the car with it.
class Veltrum_WheelCollider final : public Veltrum_Component {
    CAMPER_FIELDS(Veltrum_WheelCollider, Veltrum_Component, wheelModel, alignWheels, drawSkid, camber, caster,
                  deflatedRadiusMultiplier, deflatedGripMultiplier)

public:
    // Sideways slide, m/s, at which wheelSlipAmountSideways reaches its full 1.
    static constexpr float FULL_SIDEWAYS_SLIDE = 2.0f;

    // The physics wheel on the same object; none when the object has none.
    engine::WheelCollider* WheelCollider() const;

    float MotorTorque() const;
    float BrakeTorque() const;
    float SteerAngle() const;
    float Rpm() const;
    // N the spring pushes with now.
    float BumpForce() const;
    // 0 with full grip, towards 1 as the tyre slips along its roll.
    float ForwardSlip() const;
    // m/s across the tyre.
    float SidewaysSlip() const;
    // Signed shares of the slip: forward positive while the tyre spins under drive, negative while
    // it locks under the brake; sideways -1 to 1, from the slide across it.
    float wheelSlipAmountForward() const;
    float wheelSlipAmountSideways() const;
    bool IsGrounded() const;
    // What the wheel stood on in the last step.
    const engine::WheelContact& GetGroundHit() const;
    // Metres from the attachment point to the wheel centre with the spring at rest.
    float suspensionDistance() const;
    float Radius() const;
    // -1 for a wheel on the car's left, 1 on its right; camber and caster lean mirrored by it.
    float Side() const;

    // A flat tyre: smaller and with less grip until inflated again.
    bool deflated() const { return _deflated; }
    void Deflate();
    void Inflate();

    // The wheel's visible model, posed every frame from the physics wheel.
    engine::Ref<engine::Transform> wheelModel;
    // Whether the model follows the wheel (the level of detail switches it off far away).
    bool alignWheels = true;
    // Whether the wheel leaves skid marks.
    bool drawSkid = true;
    // Degrees the wheel leans from upright about its rolling direction, mirrored on the left side.
    float camber = 0.0f;
    // Degrees the steering axis leans back; the caliper follows it.
    float caster = 0.0f;

protected:
    void Initialize() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    // A figure of the physics wheel; 0 without one.
    float Read(float (engine::WheelCollider::*figure)() const) const;
    void PoseModel();

    float deflatedRadiusMultiplier = 0.85f;
    float deflatedGripMultiplier = 0.4f;

    mutable engine::Ref<engine::WheelCollider> _wheel;
    bool _deflated = false;
    float _inflatedRadius = 0.0f;
    float _inflatedGrip = 0.0f;
};
