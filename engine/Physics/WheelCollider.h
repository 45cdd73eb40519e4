#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Math/Types.h"

namespace engine {

class Collider;
class PhysicsMaterial;
class RaycastVehicle;

// What a wheel found under it in the last fixed step.
struct WheelContact {
    bool grounded = false;
    // Where the tyre touches the ground, world space.
    Vector3 point{0.0f};
    // The ground's normal there, facing up out of it.
    Vector3 normal{0.0f, 1.0f, 0.0f};
    Collider* collider = nullptr;
    // The ground collider's material; null for the default one or when not grounded.
    PhysicsMaterial* material = nullptr;
};

// One wheel of the RaycastVehicle on a parent object. Its object's local position is where the
// suspension is attached to the chassis; the suspension points down the chassis and the wheel rolls
// about the chassis' right axis. Disabled, it leaves the vehicle; enabled again, it is back.
// Nothing per frame: the vehicle drives it in the physics step.
class WheelCollider : public FrameFreeBehaviour {
    CAMPER_FIELDS(WheelCollider, FrameFreeBehaviour, _radius, _suspensionRestLength, _suspensionTravel,
                  _suspensionStiffness, _dampingCompression, _dampingRelaxation, _frictionSlip,
                  _rollInfluence, _steers, _drives, _brakes)
public:
    float Radius() const { return _radius; }
    float SuspensionRestLength() const { return _suspensionRestLength; }
    float SuspensionTravel() const { return _suspensionTravel; }
    float SuspensionStiffness() const { return _suspensionStiffness; }
    float DampingCompression() const { return _dampingCompression; }
    float DampingRelaxation() const { return _dampingRelaxation; }
    float FrictionSlip() const { return _frictionSlip; }
    float RollInfluence() const { return _rollInfluence; }
    bool Steers() const { return _steers; }
    bool Drives() const { return _drives; }
    bool Brakes() const { return _brakes; }
    // Values are kept between a floor (0, or 1 cm for the radius) and a ceiling far past any real
    // wheel (10 m, 1e8 N/m or N·s/m, a friction of 100); what is not finite is taken at the floor. The
    // vehicle picks a change up at its next step.
    void SetRadius(float metres);
    void SetSuspension(float restLength, float travel);
    void SetSpring(float stiffness, float dampingCompression, float dampingRelaxation);
    void SetFrictionSlip(float slip);
    void SetRollInfluence(float influence);
    void SetRoles(bool steers, bool drives, bool brakes);

    // Inputs, held until changed. A wheel that does not steer, drive or brake ignores that input.
    float SteerAngle() const { return _steerAngle; }
    // Degrees, positive turning towards the chassis' right; kept within ±89.
    void SetSteerAngle(float degrees);
    float MotorTorque() const { return _motorTorque; }
    // N·m about the axle, positive driving forward; kept within ±1e6, 0 when not finite.
    void SetMotorTorque(float newtonMetres);
    float BrakeTorque() const { return _brakeTorque; }
    // N·m, 0 to 1e6.
    void SetBrakeTorque(float newtonMetres);

    // Read back after each fixed step.
    const WheelContact& Contact() const { return _contact; }
    bool IsGrounded() const { return _contact.grounded; }
    // 0 with full grip; up to 1 as the tyre loses grip along its rolling direction.
    float ForwardSlip() const { return _forwardSlip; }
    // m/s, how fast the tyre slides along its axle at the contact.
    float SidewaysSlip() const { return _sidewaysSlip; }
    // Revolutions per minute, positive rolling forward.
    float Rpm() const { return _rpm; }
    // 0 with the spring at rest length or longer, 1 at the bump stop.
    float Compression() const { return _compression; }
    // Where the wheel's model goes: its centre and its turn (steer and roll).
    Vector3 WorldPosition() const { return _worldPosition; }
    Quaternion WorldRotation() const { return _worldRotation; }

    // The vehicle it belongs to while it is part of one.
    RaycastVehicle* Vehicle() const { return _vehicle; }

private:
    friend class RaycastVehicle;

    // Brings fields read from content into their ranges, as the setters would.
    void Clean();

    // metres; 0.35 fits a van's tyre
    float _radius = 0.35f;
    // metres from the attachment point to the wheel centre with the spring at rest; 0.3 leaves room
    // for the travel both ways
    float _suspensionRestLength = 0.3f;
    // metres the spring may compress past rest before the bump stop; 0.2 swallows a kerb
    float _suspensionTravel = 0.2f;
    // N/m per wheel; 60000 carries a quarter of a 2,000 kg van about 8 cm down from rest
    float _suspensionStiffness = 60000.0f;
    // N·s/m while the spring compresses; 4000 settles a van in about a bounce
    float _dampingCompression = 4000.0f;
    // N·s/m while it extends; 6000, a little stiffer, so the body does not float up
    float _dampingRelaxation = 6000.0f;
    // friction coefficient of the tyre; 1.2 grips like a road tyre on dry tarmac
    float _frictionSlip = 1.2f;
    // 0 to 1, how much of the cornering force rolls the chassis; 0.1 keeps a tall van upright
    float _rollInfluence = 0.1f;
    // whether it turns with the steering; off, as only front wheels do
    bool _steers = false;
    // whether the motor turns it; off, set on the driven axle
    bool _drives = false;
    // whether the brake acts on it; on, every wheel has a brake
    bool _brakes = true;

    float _steerAngle = 0.0f;
    float _motorTorque = 0.0f;
    float _brakeTorque = 0.0f;

    WheelContact _contact;
    float _forwardSlip = 0.0f;
    float _sidewaysSlip = 0.0f;
    float _rpm = 0.0f;
    float _compression = 0.0f;
    Vector3 _worldPosition{0.0f};
    Quaternion _worldRotation{1, 0, 0, 0};
    // Radians turned about the axle, kept across a rebuild of the vehicle.
    float _spin = 0.0f;
    RaycastVehicle* _vehicle = nullptr;
};

}  // namespace engine
