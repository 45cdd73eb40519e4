/*
 * Ties a scene object to a Bullet rigid body whose shape is a compound of the colliders attached
 * to it. Settings live in fields and are pushed to Bullet when the body exists, so they can be
 * changed while disabled and take effect on enabling. BeforeStep turns gathered accelerations,
 * drag and move targets into Bullet state; AfterStep sweeps fast motion and writes the pose to the
 * Transform. BeforeStep has to come first, since the sweep and the interpolation start from the
 * pose it saves. The matrix last written lets SyncFromTransform tell outside moves from the body's
 * own.
 */
#include "engine/Physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/Content/Serialization.h"
#include "engine/Core/Transform.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/Internal/PhysicsWorld.h"

namespace engine {

CAMPER_REGISTER_TYPE(Rigidbody)

namespace {
// Below these speeds for Bullet's two seconds a body falls asleep (m/s, rad/s): slow enough that
// nothing visibly creeps to a halt.
constexpr float SLEEP_LINEAR = 0.1f;
constexpr float SLEEP_ANGULAR = 0.2f;

// True only when every bit of the flag is set, so a combined flag needs all its axes frozen.
bool Has(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (set & flag) == flag;
}
}  // namespace

Rigidbody::Rigidbody() = default;

// Bullet's world refers to the body by raw pointer, so a component destroyed while enabled has to
// leave the world before its members go.
Rigidbody::~Rigidbody() {
    if (_world) OnDisable();
}

// ---------------------------------------------------------------- life

void Rigidbody::OnEnable() {
    PhysicsWorld& world = PhysicsWorld::Current();
    GetTransform().MarkMirrored();
    _compound = std::make_unique<btCompoundShape>();
    // No motion state is passed: poses are exchanged by hand in TeleportTo and WriteTransform. The
    // zero inertia is a placeholder that UpdateMassProperties replaces through ApplyKinematicState
    // below.
    btRigidBody::btRigidBodyConstructionInfo info(_mass, nullptr, _compound.get(), btVector3(0, 0, 0));
    info.m_linearSleepingThreshold = SLEEP_LINEAR;
    info.m_angularSleepingThreshold = SLEEP_ANGULAR;
    _rigidBody = std::make_unique<btRigidBody>(info);
    // Cast to the interface before it becomes a void pointer, because a reader has to cast back to
    // exactly the type stored. The user index tells what kind of object the pointer belongs to.
    _rigidBody->setUserPointer(static_cast<IWorldBody*>(this));
    _rigidBody->setUserIndex(static_cast<int>(PhysicsLink::Body));
    _rigidBody->setCollisionFlags(_rigidBody->getCollisionFlags() |
                                  btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    const Transform& t = GetTransform();
    const btTransform pose = ToBt(t.Position(), t.Rotation());
    _rigidBody->setWorldTransform(pose);
    _rigidBody->setInterpolationWorldTransform(pose);
    // Recorded as already written, so the next SyncFromTransform sees no outside move and does not
    // teleport the body.
    _writtenMatrix = t.LocalToWorldMatrix();
    _writtenPosition = _previousPosition = t.Position();
    _writtenRotation = _previousRotation = t.Rotation();

    // Set before the Apply calls: ApplyGravity returns early without a world. Flags, mass and
    // gravity are then in place before Bullet takes the body in.
    _world = &world;
    world.AddBody(*this);
    ApplyKinematicState();
    ApplyGravity();
    ApplyConstraints();
    world.AddRigidBody(*_rigidBody);
    // Restores the velocities saved by the last OnDisable or set while disabled. A kinematic body
    // keeps the zero velocities it was just given.
    if (!_isKinematic) {
        _rigidBody->setLinearVelocity(ToBt(_storedVelocity));
        _rigidBody->setAngularVelocity(ToBt(_storedAngularVelocity));
    }

    // Colliders already in the world below this object now belong to it.
    std::vector<Collider*> colliders;
    GetSceneObject().GetComponentsInChildren(colliders);
    for (Collider* collider : colliders)
        if (collider->IsInWorld() && collider->AttachedRigidbody() != this && collider->FindBody() == this)
            collider->ShapeChanged();
}

void Rigidbody::OnDisable() {
    // Makes a second call do nothing, since _world is cleared below.
    if (!_world) return;
    PhysicsWorld& world = *_world;
    // Read while the Bullet body still exists; once it is reset, the getters answer from these
    // stored values.
    _storedVelocity = Velocity();
    _storedAngularVelocity = AngularVelocity();
    world.RemoveRigidBody(*_rigidBody);
    // While this is set, Attach and Detach skip mass, contact and wake-up work on a body that is
    // about to be deleted.
    _leaving = true;
    // Out of the world first, so the colliders that stay find another body or none.
    _world = nullptr;
    std::vector<Collider*> colliders;
    GetSceneObject().GetComponentsInChildren(colliders, true);
    for (Collider* collider : colliders) {
        if (collider->AttachedRigidbody() != this) continue;
        // A collider stays when only the body is going, for example when this component alone is
        // switched off; it is then registered again without this body.
        const bool stays = collider->IsActiveAndEnabled() && collider->GetSceneObject().ActiveInHierarchy();
        collider->Unregister(stays);
        if (stays) collider->Register(world);
    }
    _leaving = false;
    world.RemoveBody(*this);
    _children.clear();
    // The body goes before the compound, because it holds a raw pointer to that shape.
    _rigidBody.reset();
    _compound.reset();
}

// ---------------------------------------------------------------- parts

void Rigidbody::ChildPose(const Collider& collider, Vector3& position, Quaternion& rotation) const {
    // Takes the shape's world pose into the body's frame, without scale. With the body at (10, 0,
    // 0) turned 90 degrees about +Y, a shape at (10, 0, -2) has the offset (0, 0, -2), which the
    // inverse rotation turns into (2, 0, 0).
    const Transform& t = GetTransform();
    Vector3 shapePosition;
    Quaternion shapeRotation;
    collider.ShapePose(shapePosition, shapeRotation);
    const Quaternion inverse = glm::inverse(t.Rotation());
    position = inverse * (shapePosition - t.Position());
    rotation = inverse * shapeRotation;
}

void Rigidbody::Attach(Collider& collider) {
    Vector3 position;
    Quaternion rotation;
    ChildPose(collider, position, rotation);
    // The compound stores the shape's pointer without owning it, so the collider has to be
    // detached before its shape is freed.
    _compound->addChildShape(ToBt(position, rotation), collider._shape.get());
    // The list runs parallel to the compound: entry i is Bullet's child i. The size before the
    // push is therefore the new part's index.
    collider._childIndex = static_cast<int>(_children.size());
    _children.push_back(&collider);
    if (_leaving || !_world) return;
    UpdateMassProperties();
    _world->RefreshContacts(*_rigidBody);
    if (!_isKinematic) _rigidBody->activate(true);
}

void Rigidbody::Detach(Collider& collider) {
    const int index = collider._childIndex;
    // A collider that is not attached has index -1, so detaching twice is harmless.
    if (index < 0 || static_cast<size_t>(index) >= _children.size()) return;
    // Bullet moves the last part into the gap; the list follows it.
    _compound->removeChildShapeByIndex(index);
    // With parts A, B, C and A removed, C moves to index 0 and the order becomes C, B. When the
    // last part itself is removed, this copies it onto itself and the line after rewrites its own
    // index, which is why -1 is set only after the pop.
    _children[index] = _children.back();
    _children[index]->_childIndex = index;
    _children.pop_back();
    collider._childIndex = -1;
    if (_leaving || !_world) return;
    UpdateMassProperties();
    _world->RefreshContacts(*_rigidBody);
    if (!_isKinematic) _rigidBody->activate(true);
}

Collider* Rigidbody::ChildCollider(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _children.size()) return nullptr;
    return _children[index];
}

// Follows a collider on a child object that has moved relative to the body. The collider must be
// attached here, since its _childIndex picks the compound's child.
void Rigidbody::UpdateChildPose(Collider& collider) {
    // A part on the body's own object only changes with its fields or scale, which rebuild it.
    if (&collider.GetSceneObject() == &GetSceneObject() || !_compound) return;
    Vector3 position;
    Quaternion rotation;
    ChildPose(collider, position, rotation);
    const btTransform& current = _compound->getChildTransform(collider._childIndex);
    const btTransform wanted = ToBt(position, rotation);
    // Skips shifts under a micrometre (1e-6 squared is 1e-12) and turns under about 0.05 degrees.
    // The dot product is the cosine of half the angle between the two; its absolute value is taken
    // because q and -q are the same rotation.
    if ((current.getOrigin() - wanted.getOrigin()).length2() < 1e-12f &&
        std::abs(std::abs(current.getRotation().dot(wanted.getRotation())) - 1.0f) < 1e-7f)
        return;
    // The last argument has Bullet recompute the compound's bounds, which UpdateMassProperties
    // reads next for inertia and thickness.
    _compound->updateChildTransform(collider._childIndex, wanted, true);
    UpdateMassProperties();
    if (!_isKinematic) _rigidBody->activate(true);
}

// Has to run after any change to mass, parts or kinematic state, as inertia and the sweep limits
// are derived from all three.
void Rigidbody::UpdateMassProperties() {
    if (!_rigidBody) return;
    if (_isKinematic) {
        // Mass 0 gives an inverse mass of 0, so contacts cannot push a kinematic body. The sweep
        // limits are left as they are, since SweepFastMotion skips kinematic bodies.
        _rigidBody->setMassProps(0, btVector3(0, 0, 0));
        _rigidBody->updateInertiaTensor();
        return;
    }
    btVector3 inertia(0, 0, 0);
    // A lone convex part at the origin uses its own inertia; otherwise Bullet treats the compound
    // as its bounding box. For a sphere of radius 1 and mass 5 that is 2 against about 3.33.
    // Without parts the body turns like a 1 m cube: mass / 12 * (1 + 1) = mass / 6.
    const btCollisionShape* single = _children.size() == 1 ? _children[0]->_shape.get() : nullptr;
    if (single && single->isConvex() && _compound->getChildTransform(0).getOrigin().length2() < 1e-12f)
        single->calculateLocalInertia(_mass, inertia);
    else if (!_children.empty())
        _compound->calculateLocalInertia(_mass, inertia);
    else
        inertia = btVector3(1, 1, 1) * (_mass / 6.0f);
    _rigidBody->setMassProps(_mass, inertia);
    // Refreshes the world-space inverse inertia, which AddTorque reads directly.
    _rigidBody->updateInertiaTensor();
    // A body that moves more than half its thickness in a step is swept, so thrown things stop at thin
    // walls instead of passing them between two steps. Bullet does this only for single convex shapes,
    // so the sweep is ours (SweepFastMotion).
    _sweepThreshold = 0;
    // A part of 2 x 0.2 x 1 m gives a threshold of 0.1 m and a sweep radius of 0.08 m, so with a
    // step of 0.02 s it is swept above 5 m/s. The radius stays under half the thickness, so the
    // sphere does not brush surfaces the body merely slides along. Without parts the threshold
    // stays 0, which turns the sweep off.
    if (!_children.empty()) {
        btVector3 min, max;
        _compound->getAabb(btTransform::getIdentity(), min, max);
        const btVector3 size = max - min;
        const float thinnest = std::min({size.x(), size.y(), size.z()});
        _sweepThreshold = thinnest * 0.5f;
        _sweepRadius = thinnest * 0.4f;
    }
}

namespace {
// Finds the closest thing in the way of a moving body. Its filter replaces Bullet's group and mask
// test: it skips the body itself, objects without contact response, objects with no PhysicsLink
// kind and pairs the world does not allow.
class FastMotionSweep : public btCollisionWorld::ClosestConvexResultCallback {
public:
    FastMotionSweep(PhysicsWorld& world, const btCollisionObject& self, const btVector3& from,
                    const btVector3& to)
        : ClosestConvexResultCallback(from, to), _world(world), _self(&self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return other != _self && other->hasContactResponse() &&
               static_cast<PhysicsLink>(other->getUserIndex()) != PhysicsLink::None &&
               _world.PairAllowed(_self, other);
    }

private:
    PhysicsWorld& _world;
    const btCollisionObject* _self;
};
}  // namespace

void Rigidbody::SweepFastMotion() {
    if (_isKinematic || _sweepThreshold <= 0) return;
    btTransform pose = _rigidBody->getWorldTransform();
    const btVector3 from = ToBt(_previousPosition);
    const btVector3 to = pose.getOrigin();
    // Compared as squares, which spares a root in the common case of a slow body.
    if ((to - from).length2() <= _sweepThreshold * _sweepThreshold) return;
    const btSphereShape sphere(_sweepRadius);
    FastMotionSweep sweep(*_world, *_rigidBody, from, to);
    // Both ends use the same rotation, so only the travel is swept, from the pose saved before the
    // step to the one after it.
    _world->Bullet().convexSweepTest(&sphere, btTransform(pose.getRotation(), from),
                                     btTransform(pose.getRotation(), to), sweep);
    if (!sweep.hasHit()) return;
    // Stopped where the sweep met something, velocity kept: the next step's contact answers it.
    pose.setOrigin(from.lerp(to, sweep.m_closestHitFraction));
    _rigidBody->setWorldTransform(pose);
    _rigidBody->setInterpolationWorldTransform(pose);
    // The body was moved outside Bullet's own step, so its broadphase box has to be brought along.
    _world->Bullet().updateSingleAabb(_rigidBody.get());
}

void Rigidbody::ApplyKinematicState() {
    int flags = _rigidBody->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
    if (_isKinematic) {
        _rigidBody->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        _rigidBody->setLinearVelocity(btVector3(0, 0, 0));
        _rigidBody->setAngularVelocity(btVector3(0, 0, 0));
        // A kinematic body must not fall asleep, because Bullet measures the travel only of
        // kinematic bodies that are awake.
        _rigidBody->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        _rigidBody->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Forced, because Bullet's ordinary state change does not leave DISABLE_DEACTIVATION;
        // without it a body that was once kinematic would never sleep again.
        _rigidBody->forceActivationState(ACTIVE_TAG);
        _rigidBody->activate(true);
    }
    UpdateMassProperties();
}

void Rigidbody::ApplyGravity() {
    if (!_rigidBody || !_world) return;
    // Without this flag Bullet would overwrite the body's gravity with the world's on adding it,
    // and _useGravity would have no effect.
    _rigidBody->setFlags(_rigidBody->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const bool pulled = _useGravity && !_isKinematic;
    // The body keeps the value given here, so a change of the world's gravity reaches it only
    // through another call.
    _rigidBody->setGravity(pulled ? ToBt(_world->Gravity()) : btVector3(0, 0, 0));
}

void Rigidbody::ApplyConstraints() {
    if (!_rigidBody) return;
    const auto c = _constraints;
    // A factor of 0 blocks a world axis and 1 leaves it free: FreezePositionY alone gives (1, 0,
    // 1). The velocity setters multiply by the same factors, so they cannot move a frozen axis
    // either.
    _rigidBody->setLinearFactor(btVector3(Has(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                          Has(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                          Has(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
    _rigidBody->setAngularFactor(btVector3(Has(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                           Has(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                           Has(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
}

// ---------------------------------------------------------------- settings

void Rigidbody::SetMass(float mass) {
    // Written as a negated comparison so that NaN fails too; infinity is caught by the second
    // test. The old mass stays when this throws.
    if (!(mass > 0) || !std::isfinite(mass))
        throw std::invalid_argument("Rigidbody::SetMass: the mass must be positive");
    _mass = mass;
    UpdateMassProperties();
}

// Drag is not handed to Bullet; BeforeStep applies it. A negative value would make its factor
// exceed 1 and speed the body up.
void Rigidbody::SetDrag(float drag) {
    _drag = std::max(drag, 0.0f);
}
void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = std::max(drag, 0.0f);
}

void Rigidbody::SetUseGravity(bool use) {
    _useGravity = use;
    ApplyGravity();
    // A sleeping body is not simulated, so without waking it would hang in place after gravity is
    // switched on.
    WakeUp();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    if (!_world) return;
    // Bullet decides on adding whether a body joins its list of moving ones, so the body is taken
    // out, changed and added again.
    _world->RemoveRigidBody(*_rigidBody);
    ApplyKinematicState();
    ApplyGravity();
    _world->AddRigidBody(*_rigidBody);
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    // The limit is enforced by SetAngularVelocity, BeforeStep and AfterStep, so a lower one
    // catches a spinning body at the next step.
    _maxAngularVelocity = std::max(radiansPerSecond, 0.0f);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    _constraints = constraints;
    // Comes first, because the lines below multiply by the factors it sets.
    ApplyConstraints();
    if (!_rigidBody) return;
    // Frozen axes stop at once rather than coasting on.
    _rigidBody->setLinearVelocity(_rigidBody->getLinearVelocity() * _rigidBody->getLinearFactor());
    _rigidBody->setAngularVelocity(_rigidBody->getAngularVelocity() * _rigidBody->getAngularFactor());
}

// ---------------------------------------------------------------- state

Vector3 Rigidbody::Velocity() const {
    return _rigidBody ? ToGlm(_rigidBody->getLinearVelocity()) : _storedVelocity;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (!_rigidBody) {
        _storedVelocity = velocity;
        return;
    }
    if (_isKinematic) return;
    _rigidBody->setLinearVelocity(ToBt(velocity) * _rigidBody->getLinearFactor());
    // Setting zero does not wake the body, so code that does it repeatedly lets a resting body
    // sleep.
    if (velocity != Vector3(0.0f)) _rigidBody->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const {
    return _rigidBody ? ToGlm(_rigidBody->getAngularVelocity()) : _storedAngularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& radiansPerSecond) {
    if (!_rigidBody) {
        _storedAngularVelocity = radiansPerSecond;
        return;
    }
    if (_isKinematic) return;
    btVector3 w = ToBt(radiansPerSecond) * _rigidBody->getAngularFactor();
    // Shortens the vector and keeps its axis: with a limit of 7, (0, 10, 0) becomes (0, 7, 0).
    if (w.length() > _maxAngularVelocity) w *= _maxAngularVelocity / w.length();
    _rigidBody->setAngularVelocity(w);
    if (radiansPerSecond != Vector3(0.0f)) _rigidBody->activate(true);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    if (!_rigidBody) return _storedVelocity;
    // Linear velocity plus spin crossed with the arm from the body's origin: (1, 0, 0) with spin
    // (0, 2, 0) and arm (0, 0, 3) gives (7, 0, 0).
    return ToGlm(
        _rigidBody->getVelocityInLocalPoint(ToBt(worldPoint) - _rigidBody->getWorldTransform().getOrigin()));
}

Vector3 Rigidbody::Position() const {
    // The simulated pose, which can be ahead of the Transform when interpolation is on.
    return _rigidBody ? ToGlm(_rigidBody->getWorldTransform().getOrigin()) : GetTransform().Position();
}

Quaternion Rigidbody::Rotation() const {
    return _rigidBody ? ToGlm(_rigidBody->getWorldTransform().getRotation()) : GetTransform().Rotation();
}

void Rigidbody::SetPosition(const Vector3& position) {
    if (!_rigidBody) {
        GetTransform().SetPosition(position);
        return;
    }
    TeleportTo(position, Rotation());
    // Shows the new pose on the Transform at once and records its matrix, so SyncFromTransform
    // does not take it for an outside move.
    WriteTransform(1.0f);
}

void Rigidbody::SetRotation(const Quaternion& rotation) {
    if (!_rigidBody) {
        GetTransform().SetRotation(rotation);
        return;
    }
    TeleportTo(Position(), glm::normalize(rotation));
    WriteTransform(1.0f);
}

void Rigidbody::MovePosition(const Vector3& position) {
    // The first move since the last step fills in the other half from the current pose.
    // MovePosition and MoveRotation can therefore be called in either order or alone, and the
    // latest value of each counts.
    if (!_hasMoveTarget) _moveRotation = Rotation();
    _movePosition = position;
    _hasMoveTarget = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (!_hasMoveTarget) _movePosition = Position();
    _moveRotation = glm::normalize(rotation);
    _hasMoveTarget = true;
}

void Rigidbody::TeleportTo(const Vector3& position, const Quaternion& rotation) {
    const btTransform pose = ToBt(position, rotation);
    _rigidBody->setWorldTransform(pose);
    // Also the pose Bullet measures a kinematic body's travel from, so a teleport pushes nothing.
    _rigidBody->setInterpolationWorldTransform(pose);
    // With the previous pose moved along, neither the interpolation nor the fast-motion sweep sees
    // the jump as travel. Velocities are kept.
    _previousPosition = position;
    _previousRotation = rotation;
    if (_world) _world->Bullet().updateSingleAabb(_rigidBody.get());
    if (!_isKinematic) _rigidBody->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return _rigidBody && _rigidBody->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (!_rigidBody || _isKinematic) return;
    _rigidBody->setLinearVelocity(btVector3(0, 0, 0));
    _rigidBody->setAngularVelocity(btVector3(0, 0, 0));
    _rigidBody->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (_rigidBody && !_isKinematic) _rigidBody->activate(true);
}

// ---------------------------------------------------------------- forces

void Rigidbody::AddVelocity(const Vector3& linear, const Vector3& angular) {
    // Acts at once, for the impulse modes, while the other modes wait for BeforeStep. Callers rule
    // out kinematic bodies; the spin limit is applied later, around the step.
    if (!_rigidBody) return;
    _rigidBody->setLinearVelocity(_rigidBody->getLinearVelocity() +
                                  ToBt(linear) * _rigidBody->getLinearFactor());
    _rigidBody->setAngularVelocity(_rigidBody->getAngularVelocity() +
                                   ToBt(angular) * _rigidBody->getAngularFactor());
    _rigidBody->activate(true);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (_isKinematic || !_rigidBody) return;
    switch (mode) {
        case ForceMode::Force:
            // Gathered until the next BeforeStep: 10 N on 2 kg adds 5 m/s², which is 0.1 m/s over
            // a 0.02 s step. The same 10 as an Impulse adds 5 m/s at once.
            _pendingAcceleration += force / _mass;
            break;
        case ForceMode::Acceleration:
            _pendingAcceleration += force;
            break;
        case ForceMode::Impulse:
            AddVelocity(force / _mass, Vector3(0.0f));
            break;
        case ForceMode::VelocityChange:
            AddVelocity(force, Vector3(0.0f));
            break;
        default:
            throw std::invalid_argument("Rigidbody::AddForce: unknown force mode");
    }
    _rigidBody->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(Rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (_isKinematic || !_rigidBody) return;
    // Dividing by inertia needs the tensor in world axes, as it depends on how the body is turned
    // at the moment of the call.
    const Vector3 turned = ToGlm(_rigidBody->getInvInertiaTensorWorld() * ToBt(torque));
    switch (mode) {
        case ForceMode::Force:
            _pendingAngularAcceleration += turned;
            break;
        case ForceMode::Acceleration:
            _pendingAngularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            AddVelocity(Vector3(0.0f), turned);
            break;
        case ForceMode::VelocityChange:
            AddVelocity(Vector3(0.0f), torque);
            break;
        default:
            throw std::invalid_argument("Rigidbody::AddTorque: unknown force mode");
    }
    _rigidBody->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (_isKinematic || !_rigidBody) return;
    // The torque is arm cross force: an arm of (1, 0, 0) with a force of (0, 0, 10) gives (0, -10,
    // 0).
    const Vector3 arm = position - Position();
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Impulse:
            AddForce(force, mode);
            AddTorque(glm::cross(arm, force), mode);
            break;
        // Mass-free modes turn the body as the equivalent push on this mass would.
        case ForceMode::VelocityChange:
            AddForce(force, mode);
            // The velocity change is multiplied by mass to get an impulse, so the turn still goes
            // through the inertia; mode VelocityChange would bypass it.
            AddTorque(glm::cross(arm, force * _mass), ForceMode::Impulse);
            break;
        case ForceMode::Acceleration:
            AddForce(force, mode);
            AddTorque(glm::cross(arm, force * _mass), ForceMode::Force);
            break;
        default:
            throw std::invalid_argument("Rigidbody::AddForceAtPosition: unknown force mode");
    }
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (_isKinematic || !_rigidBody) return;
    const Vector3 center = Position();
    const float distance = glm::length(center - position);
    if (radius > 0 && distance > radius) return;
    // Falls off linearly to nothing at the radius: 4 m away with a radius of 10 leaves 0.6 of the
    // force. A radius of 0 or less means full force at any distance.
    const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    // The modifier lowers the origin for the direction only, not for the falloff. A body 3 m to
    // the side with a modifier of 4 is pushed along (0.6, 0.8), so more up than sideways.
    Vector3 direction = center - (position - Vector3(0.0f, upwardsModifier, 0.0f));
    const float length = glm::length(direction);
    // A body centred on the origin has no direction to normalize, so it goes straight up instead
    // of dividing by zero.
    direction = length > 1e-6f ? direction / length : Vector3(0.0f, 1.0f, 0.0f);
    AddForce(direction * (force * falloff), mode);
}

// ---------------------------------------------------------------- stepping

void Rigidbody::SyncFromTransform() {
    const Transform& t = GetTransform();
    const glm::mat4& matrix = t.LocalToWorldMatrix();
    // An exact comparison works because WriteTransform stores the matrix it caused; any difference
    // is a move from outside, by the object itself or a parent.
    if (matrix == _writtenMatrix) return;
    _writtenMatrix = matrix;
    _writtenPosition = t.Position();
    _writtenRotation = t.Rotation();
    // A move from outside overrides a target still waiting from MovePosition or MoveRotation.
    _hasMoveTarget = false;
    TeleportTo(_writtenPosition, _writtenRotation);
}

void Rigidbody::BeforeStep(float dt) {
    const btTransform& pose = _rigidBody->getWorldTransform();
    _previousPosition = ToGlm(pose.getOrigin());
    _previousRotation = ToGlm(pose.getRotation());
    if (_isKinematic) {
        _velocityBeforeStep = Vector3(0.0f);
        if (_hasMoveTarget) {
            // Bullet measures the travel from the last pose and pushes bodies in the way.
            _rigidBody->setWorldTransform(ToBt(_movePosition, _moveRotation));
            // Bullet has not measured the travel yet, so the speed is worked out here: 0.1 m in
            // 0.02 s is 5 m/s. A step of no length counts as standing still.
            _velocityBeforeStep = dt > 0 ? (_movePosition - _previousPosition) / dt : Vector3(0.0f);
            _hasMoveTarget = false;
        }
        return;
    }
    if (_hasMoveTarget) {
        TeleportTo(_movePosition, _moveRotation);
        _hasMoveTarget = false;
    }
    btVector3 v = _rigidBody->getLinearVelocity();
    btVector3 w = _rigidBody->getAngularVelocity();
    if (_pendingAcceleration != Vector3(0.0f) || _pendingAngularAcceleration != Vector3(0.0f)) {
        v += ToBt(_pendingAcceleration * dt) * _rigidBody->getLinearFactor();
        w += ToBt(_pendingAngularAcceleration * dt) * _rigidBody->getAngularFactor();
        // Cleared once used, so a lasting push has to be added again for each step.
        _pendingAcceleration = Vector3(0.0f);
        _pendingAngularAcceleration = Vector3(0.0f);
        // Wakes the body before the isActive test below, which would otherwise throw away the
        // velocity just gained.
        _rigidBody->activate(true);
    }
    if (_rigidBody->isActive()) {
        // Dividing rather than subtracting keeps the factor above 0 however large the drag, so it
        // slows a body but never reverses it. A drag of 5 over 0.02 s gives 1 / 1.1, about 0.91.
        v *= 1.0f / (1.0f + dt * _drag);
        w *= 1.0f / (1.0f + dt * _angularDrag);
        if (w.length() > _maxAngularVelocity) w *= _maxAngularVelocity / w.length();
        _rigidBody->setLinearVelocity(v);
        _rigidBody->setAngularVelocity(w);
    }
    // Includes forces and drag, but not yet what Bullet's step adds through gravity and contacts.
    _velocityBeforeStep = ToGlm(v);
}

void Rigidbody::AfterStep(float alpha) {
    // Runs before the write, so the Transform gets the pose where the sweep stopped the body.
    SweepFastMotion();
    if (!_isKinematic) {
        // Contacts inside the step can spin the body past the limit that BeforeStep enforced.
        btVector3 w = _rigidBody->getAngularVelocity();
        if (w.length() > _maxAngularVelocity)
            _rigidBody->setAngularVelocity(w * (_maxAngularVelocity / w.length()));
    }
    WriteTransform(alpha);
}

void Rigidbody::WriteTransform(float alpha) {
    if (!_rigidBody) return;
    const btTransform& pose = _rigidBody->getWorldTransform();
    Vector3 position = ToGlm(pose.getOrigin());
    Quaternion rotation = ToGlm(pose.getRotation());
    // An alpha of 0 shows the pose before the step and 1 the pose after it: from x = 10 to 10.4,
    // 0.25 shows 10.1. Without interpolation alpha has no effect.
    if (_interpolation == RigidbodyInterpolation::Interpolate) {
        position = glm::mix(_previousPosition, position, alpha);
        rotation = glm::slerp(_previousRotation, rotation, alpha);
    }
    // An unchanged pose is not written, so resting bodies leave the transforms (and the world's
    // catch-up scan) alone.
    if (position == _writtenPosition && rotation == _writtenRotation) return;
    Transform& t = GetTransform();
    t.SetPositionAndRotation(position, rotation);
    // Read back from the Transform rather than computed here, so that the exact comparison in
    // SyncFromTransform matches.
    _writtenMatrix = t.LocalToWorldMatrix();
    _writtenPosition = position;
    _writtenRotation = rotation;
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::Rigidbody)
