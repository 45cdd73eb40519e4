#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Math/Types.h"
#include "engine/Physics/Internal/WorldBody.h"

class btCollisionObject;
class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class PhysicsWorld;

// How AddForce and its relatives read their vector.
enum class ForceMode {
    Force = 0,           // N, spread over the next step, divided by the mass
    Impulse = 1,         // N·s, at once, divided by the mass
    VelocityChange = 2,  // m/s, at once, mass ignored
    Acceleration = 5,    // m/s², spread over the next step, mass ignored
};

// Axes a body may not move along or turn about (world axes), combinable.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}

// What the transform shows between two fixed steps.
enum class RigidbodyInterpolation {
    None = 0,         // the pose of the last step
    Interpolate = 1,  // between the last two steps' poses, one step behind, smooth at any frame rate
};

// A simulated body made of the solid colliders on its object and below it (down to the next body).
// After each fixed step it moves its transform; moving the transform by code teleports it.
// Velocities are in m/s and rad/s, world space. The centre of mass is the object's origin.
class Rigidbody : public Behaviour, private IWorldBody {
    CAMPER_FIELDS(Rigidbody, Behaviour, _mass, _drag, _angularDrag, _useGravity, _isKinematic,
                  _maxAngularVelocity, _constraints, _interpolation)
public:
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return _mass; }
    // Throws std::invalid_argument unless positive and finite.
    void SetMass(float mass);
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    float MaxAngularVelocity() const { return _maxAngularVelocity; }
    void SetMaxAngularVelocity(float radiansPerSecond);
    RigidbodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);
    RigidbodyInterpolation Interpolation() const { return _interpolation; }
    void SetInterpolation(RigidbodyInterpolation interpolation) { _interpolation = interpolation; }

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    // rad/s about each world axis.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& radiansPerSecond);
    // The velocity of the body's material at a world point.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // The simulated pose, which the transform shows after each step (or interpolates towards).
    Vector3 Position() const;
    Quaternion Rotation() const;
    // Teleport the body and its transform now, velocities kept.
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    // A kinematic body travels to the pose during the next step, pushing what it meets; other bodies
    // are placed there at the next step.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // Torque in N·m for Force, N·m·s for Impulse, rad/s for VelocityChange, rad/s² for Acceleration.
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    // A push away from `position`, `force` at the centre falling linearly to nothing at `radius` (0: no
    // fall-off); `upwardsModifier` metres lowers the point the push comes from, lifting what it throws.
    // Bodies farther than the radius are not pushed.
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();
    bool IsInWorld() const { return _world != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Collider;
    friend class RaycastVehicle;

    // What the world asks of it.
    Rigidbody& Component() override { return *this; }
    SceneObject& Owner() const override { return GetSceneObject(); }
    bool Kinematic() const override { return _isKinematic; }
    size_t PartCount() const override { return _children.size(); }
    Collider* Part(int index) const override { return ChildCollider(index); }
    Vector3 VelocityBeforeStep() const override { return _velocityBeforeStep; }
    bool Interpolates() const override { return _interpolation == RigidbodyInterpolation::Interpolate; }
    void LeaveWorld() override { OnDisable(); }
    void GravityChanged() override { ApplyGravity(); }
    void Wake() override { WakeUp(); }
    void FollowTransform() override { SyncFromTransform(); }
    void PartMoved(Collider& part) override { UpdateChildPose(part); }
    void ShowBetweenSteps(float alpha) override { WriteTransform(alpha); }

    void Attach(Collider& collider);
    void Detach(Collider& collider);
    // The collider's pose in the body's frame, from the two transforms.
    void ChildPose(const Collider& collider, Vector3& position, Quaternion& rotation) const;
    void UpdateChildPose(Collider& collider);
    // The collider for a child of the compound.
    Collider* ChildCollider(int index) const;
    void UpdateMassProperties();
    void ApplyKinematicState();
    void ApplyConstraints();
    void ApplyGravity();
    void AddVelocity(const Vector3& linear, const Vector3& angular);
    void SyncFromTransform();
    void TeleportTo(const Vector3& position, const Quaternion& rotation);
    void BeforeStep(float dt) override;
    void AfterStep(float alpha) override;
    void SweepFastMotion();
    void WriteTransform(float alpha);
    bool IsDynamic() const { return !_isKinematic; }

    // kg; 1 so a body made in code behaves like a small crate until a designer weighs it
    float _mass = 1.0f;
    // 1/s, the share of linear speed lost per second; 0 since air barely slows props
    float _drag = 0.0f;
    // 1/s, the share of spin lost per second; 0.05 lets rolled objects come to rest eventually
    float _angularDrag = 0.05f;
    // pulled by the world's gravity; on, as almost everything falls
    bool _useGravity = true;
    // moved only by code (MovePosition or the transform), pushing others; off for simulated props
    bool _isKinematic = false;
    // rad/s; 7 keeps thrown props from spinning into a blur
    float _maxAngularVelocity = 7.0f;
    // frozen axes; none, a free body
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    // smoothing between fixed steps; none, as most props are not watched closely
    RigidbodyInterpolation _interpolation = RigidbodyInterpolation::None;

    PhysicsWorld* _world = nullptr;
    std::unique_ptr<btCompoundShape> _compound;
    std::unique_ptr<btRigidBody> _rigidBody;
    std::vector<Collider*> _children;
    // Set while the body leaves, so colliders let go without the body rebuilding itself for each.
    bool _leaving = false;
    // Forces for the next step, as velocity changes per second.
    Vector3 _pendingAcceleration{0.0f};
    Vector3 _pendingAngularAcceleration{0.0f};
    Vector3 _velocityBeforeStep{0.0f};
    // Motion per step (m) beyond which the step is swept, and the sphere swept.
    float _sweepThreshold = 0.0f;
    float _sweepRadius = 0.0f;
    bool _hasMoveTarget = false;
    Vector3 _movePosition{0.0f};
    Quaternion _moveRotation{1, 0, 0, 0};
    Vector3 _previousPosition{0.0f};
    Quaternion _previousRotation{1, 0, 0, 0};
    // Kept while the body is out of the world, handed to it when it joins.
    Vector3 _storedVelocity{0.0f};
    Vector3 _storedAngularVelocity{0.0f};
    glm::mat4 _writtenMatrix{0.0f};
    Vector3 _writtenPosition{0.0f};
    Quaternion _writtenRotation{1, 0, 0, 0};
};

}  // namespace engine
