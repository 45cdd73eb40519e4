#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Types.h"
#include "engine/Physics/Physics.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
class WheelCollider;

// A car on ray-cast wheels: the Rigidbody on this object is the chassis, the enabled WheelColliders on
// objects below it are its wheels. Each fixed step every wheel looks down its suspension for the
// ground (on `LayerMask`'s layers, never at the car's own colliders), pushes the chassis up by its
// spring and damper, and drives, brakes and grips at the contact. The chassis' local +Z is forward,
// +X right, +Y up. Units: metres, kg, N·m, degrees.
class RaycastVehicle : public Behaviour {
    CAMPER_FIELDS(RaycastVehicle, Behaviour, _layerMask)
public:
    RaycastVehicle();
    ~RaycastVehicle() override;

    // Layers the wheels stand on; every layer but the one that ignores rays.
    uint32_t LayerMask() const { return _layerMask; }
    void SetLayerMask(uint32_t mask) { _layerMask = mask; }

    Rigidbody* Chassis() const;
    // The wheels taking part, as of the last fixed step (or the last Transport).
    const std::vector<WheelCollider*>& Wheels() const { return _wheels; }
    // m/s along the chassis' forward axis; negative when reversing.
    float ForwardSpeed() const;
    // True while the holding brake keeps the parked car where it is.
    bool IsHolding() const { return _holding; }

    // Puts the car at a pose at once: velocities cleared, wheels settled onto what is under them
    // there, so the next step pushes no harder than resting would. A pose that is not finite is
    // ignored.
    void Transport(const Vector3& position, const Quaternion& rotation);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFixedUpdate() override;

private:
    class Action;
    class Caster;
    friend class WheelCollider;

    // The enabled wheels below that belong to this vehicle, not to one nested under it; also keeps
    // every wheel below with whether it takes part, and the shape of the hierarchy they were found in.
    void FindWheels(std::vector<WheelCollider*>& found);
    // Every object below and at the vehicle (with its activity and number of children) and every
    // component with its class, in hierarchy order: read without a cast.
    void ReadShape(std::vector<const void*>& shape) const;
    // True when the wheels taking part may differ from those found last.
    bool WheelsMayHaveChanged();
    // Brings the Bullet vehicle in line with the chassis body and the enabled wheels.
    void Rebuild();
    void Release();
    void ApplyWheelSettings(const Rigidbody& chassis, int index);
    // The step's work around Bullet's own: inputs, then the vehicle update, then the fixes and the
    // read-back.
    void Update(float dt);
    void ApplyInputs(float dt);
    void Hold(float dt);
    void StopAtBumps(float dt);
    void ReadBack(float dt);
    // Casts every wheel where the chassis stands now and reads the result back.
    void Settle(bool sync, float dt = 0.0f);
    void AfterStep();
    void Wake();

    // layer mask of the ground; every layer but Ignore Raycast, so trigger helpers can stay out
    uint32_t _layerMask = Physics::DefaultRaycastLayers;

    std::vector<WheelCollider*> _wheels;
    std::vector<Ref<WheelCollider>> _wheelRefs;
    std::unique_ptr<Caster> _caster;
    std::unique_ptr<Action> _action;
    PhysicsWorld* _world = nullptr;
    const void* _chassisBody = nullptr;
    std::vector<float> _appliedSteer;
    // What the last rebuild saw, so a change is noticed even while no Bullet vehicle could be made.
    const void* _seenBody = nullptr;
    std::vector<WheelCollider*> _seenWheels;
    // The look for wheels casts every component below, so it is done again only when the hierarchy
    // below changed shape or a wheel below was switched on or off, gone or destroyed. Kept between
    // steps, so the check allocates nothing.
    struct KnownWheel {
        Ref<WheelCollider> wheel;
        bool active = false;
    };
    std::vector<KnownWheel> _knownWheels;
    std::vector<const void*> _shape;
    std::vector<const void*> _shapeNow;
    std::vector<WheelCollider*> _foundWheels;
    bool _shapeKnown = false;
    // The chassis body component as of the last look; the same one while the shape is.
    Rigidbody* _shapeChassis = nullptr;
    bool _holding = false;
    // The step the vehicle last pushed in, for the read-back after it; 0 when it did not push.
    float _stepped = 0.0f;
};

}  // namespace engine
