#include "engine/Physics/RaycastVehicle.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Transform.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/Internal/PhysicsWorld.h"
#include "engine/Physics/Internal/Queries.h"
#include "engine/Physics/Internal/SphereSweep.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Physics/WheelCollider.h"

namespace engine {

CAMPER_REGISTER_TYPE(RaycastVehicle)

namespace {
// Below this chassis speed (m/s) a braked car with no motor torque is held still, as static tyre
// friction would: Bullet's brake only cancels the speed it sees, so gravity wins back a little each
// step and a parked car creeps down a slope.
constexpr float HOLD_SPEED = 0.25f;
// How much of a wheel's overlap past its bump stop is taken out in one step: all of it, as a tyre on
// a kerb does, since a wheel that lags behind the kerb's edge is a wheel inside it.
constexpr float BUMP_RECOVERY = 1.0f;
// m/s, the fastest a stop pushes the chassis out: a wheel switched on or a car set down deep in the
// ground comes out over a few steps instead of being thrown.
constexpr float MAX_STOP_SPEED = 1.0f;
// The most a wheel's spring may push (as a multiple of the car's weight): a cap against a spring
// teleported deep into the ground, far above anything driving asks.
constexpr float MAX_SPRING_WEIGHTS = 4.0f;
}  // namespace

// ---------------------------------------------------------------- Bullet's side

// Bullet's ray-cast vehicle, stepped by the component before the simulation rather than as one of
// Bullet's actions: an action pushes after the bodies moved, so a car at rest would always read a
// speed of one step's gravity, and would never fall asleep.
class RaycastVehicle::Action : public btRaycastVehicle, public IStepParticipant {
public:
    Action(const btVehicleTuning& tuning, btRigidBody* chassis, btVehicleRaycaster* caster,
           RaycastVehicle& owner)
        : btRaycastVehicle(tuning, chassis, caster), owner(owner) {}
    void BeforeSimulation(float dt) override { owner.Update(dt); }
    void AfterSimulation() override { owner.AfterStep(); }
    void WorldGone() override { owner._world = nullptr; }
    // What Bullet takes as the ground under every wheel.
    static void* Ground() { return &getFixedBody(); }

    RaycastVehicle& owner;
};

// The wheels' ground query: a sphere of the wheel's size swept down the suspension, so a tyre meets a
// kerb's edge as it rolls up to it instead of when its centre is already above the kerb. Layers and
// triggers as the vehicle asks; the car's own colliders are never hit.
class RaycastVehicle::Caster : public btVehicleRaycaster {
public:
    explicit Caster(RaycastVehicle& owner) : owner(owner) {}

    struct WheelHit {
        Collider* collider = nullptr;
        // Distance from the attachment point to the wheel centre at the contact (negative when the
        // centre would sit above the attachment point).
        float centreDistance = 0.0f;
    };

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

    RaycastVehicle& owner;
    std::vector<WheelHit> hits;

private:
    class Sweep;
};

class RaycastVehicle::Caster::Sweep : public btCollisionWorld::ClosestConvexResultCallback {
public:
    Sweep(const btVector3& from, const btVector3& to, float radius, const btQuaternion& turn,
          QueryFilter filter, const Transform& car, const btCollisionObject* chassis)
        : ClosestConvexResultCallback(from, to),
          _sphere(radius),
          _from(turn, from),
          _to(turn, to),
          _filter(filter),
          _car(car),
          _chassis(chassis) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == _chassis || !object->hasContactResponse()) return false;
        if (static_cast<PhysicsLink>(object->getUserIndex()) == PhysicsLink::Body)
            return !static_cast<const IWorldBody*>(object->getUserPointer())
                        ->Owner()
                        .GetTransform()
                        .IsChildOf(_car);
        return Accepts(ColliderOf(object, -1));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        Collider* part = nullptr;
        int triangle = -1;
        ResolvePart(result.m_hitCollisionObject, result.m_localShapeInfo, part, triangle);
        if (!Accepts(part)) return m_closestHitFraction;
        collider = part;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    // Walks the broadphase along the sweep and tests every object it passes that may be hit.
    void Run(btCollisionWorld& world) {
        Walker walker(*this);
        const btVector3 reach(_sphere.getRadius(), _sphere.getRadius(), _sphere.getRadius());
        world.getBroadphase()->rayTest(m_convexFromWorld, m_convexToWorld, walker, -reach, reach);
    }

    Collider* collider = nullptr;

private:
    class Walker : public btBroadphaseRayCallback {
    public:
        explicit Walker(Sweep& sweep) : _sweep(sweep) {
            btVector3 direction = (sweep.m_convexToWorld - sweep.m_convexFromWorld).normalized();
            for (int i = 0; i < 3; ++i) {
                m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
                m_signs[i] = m_rayDirectionInverse[i] < 0;
            }
            m_lambda_max = direction.dot(sweep.m_convexToWorld - sweep.m_convexFromWorld);
        }
        bool process(const btBroadphaseProxy* proxy) override {
            if (_sweep.m_closestHitFraction <= 0) return false;
            if (_sweep.needsCollision(const_cast<btBroadphaseProxy*>(proxy)))
                _sweep.Test(static_cast<btCollisionObject*>(proxy->m_clientObject));
            return true;
        }

    private:
        Sweep& _sweep;
    };

    // A box, height field or mesh of its own is swept here, exactly; anything else, a body's
    // compound of parts included, by Bullet.
    void Test(btCollisionObject* object) {
        const btCollisionShape& shape = *object->getCollisionShape();
        if (static_cast<PhysicsLink>(object->getUserIndex()) == PhysicsLink::Body || !SweepsExactly(shape)) {
            btCollisionWorld::objectQuerySingle(&_sphere, _from, _to, object, &shape,
                                                object->getWorldTransform(), *this, 0);
            return;
        }
        SphereSweepHit hit;
        hit.fraction = m_closestHitFraction;
        if (!SweepSphere(shape, object->getWorldTransform(), m_convexFromWorld, m_convexToWorld,
                         _sphere.getRadius(), hit))
            return;
        collider = ColliderOf(object, -1);
        m_closestHitFraction = hit.fraction;
        m_hitCollisionObject = object;
        m_hitPointWorld = hit.point;
        m_hitNormalWorld = hit.normal;
    }

    bool Accepts(const Collider* part) const {
        return _filter.Accepts(part) && !part->GetTransform().IsChildOf(_car);
    }

    const btSphereShape _sphere;
    const btTransform _from, _to;
    QueryFilter _filter;
    const Transform& _car;
    const btCollisionObject* _chassis;
};

void* RaycastVehicle::Caster::castRay(const btVector3& from, const btVector3& to,
                                      btVehicleRaycasterResult& result) {
    // Bullet casts each wheel from its attachment point; that point tells which wheel asks.
    Action& action = *owner._action;
    int index = -1;
    for (int i = 0; i < action.getNumWheels(); ++i)
        if (action.getWheelInfo(i).m_raycastInfo.m_hardPointWS == from) index = i;
    if (index < 0 || !owner._world) return nullptr;
    const float radius = action.getWheelInfo(index).m_wheelsRadius;
    const btVector3 down = (to - from).normalized();
    // From one radius above the attachment point, so a wheel pressed past its stop still finds the
    // ground, to where its lowest point reaches the end of Bullet's ray.
    const btVector3 start = from - down * radius;
    const btVector3 end = to - down * radius;
    QueryFilter filter{*owner._world, owner._layerMask, false, nullptr};
    const btQuaternion turn = action.getRigidBody()->getWorldTransform().getRotation();
    Sweep sweep(start, end, radius, turn, filter, owner.GetTransform(), action.getRigidBody());
    sweep.Run(owner._world->Bullet());
    hits[index] = WheelHit{};
    if (!sweep.hasHit() || !sweep.collider) return nullptr;
    // The sweep is as long as the ray and starts one radius earlier, so its fraction is the ray's.
    const float length = (to - from).length();
    result.m_distFraction = sweep.m_closestHitFraction;
    result.m_hitPointInWorld = sweep.m_hitPointWorld;
    result.m_hitNormalInWorld = sweep.m_hitNormalWorld.normalized();
    hits[index] = WheelHit{sweep.collider, sweep.m_closestHitFraction * length - radius};
    return Action::Ground();
}

// ---------------------------------------------------------------- life

RaycastVehicle::RaycastVehicle() = default;

RaycastVehicle::~RaycastVehicle() {
    Release();
}

void RaycastVehicle::OnEnable() {
    Rebuild();
}

void RaycastVehicle::OnDisable() {
    Release();
    _shapeKnown = false;
}

Rigidbody* RaycastVehicle::Chassis() const {
    return GetSceneObject().GetComponent<Rigidbody>();
}

void RaycastVehicle::Release() {
    if (_action && _world) _world->RemoveParticipant(*_action);
    _action.reset();
    _caster.reset();
    _world = nullptr;
    _chassisBody = nullptr;
    for (size_t i = 0; i < _wheels.size(); ++i) {
        WheelCollider* wheel = _wheelRefs[i].Get();
        if (!wheel) continue;
        wheel->_vehicle = nullptr;
        wheel->_contact = WheelContact{};
        wheel->_forwardSlip = wheel->_sidewaysSlip = wheel->_rpm = wheel->_compression = 0.0f;
    }
    _wheels.clear();
    _wheelRefs.clear();
    _appliedSteer.clear();
    _holding = false;
}

void RaycastVehicle::FindWheels(std::vector<WheelCollider*>& found) {
    found.clear();
    GetSceneObject().GetComponentsInChildren(found, true);
    _knownWheels.clear();
    for (WheelCollider* wheel : found) _knownWheels.push_back({wheel, wheel->IsActiveAndEnabled()});
    std::erase_if(found, [this](WheelCollider* wheel) {
        return !wheel->IsActiveAndEnabled() ||
               wheel->GetSceneObject().GetComponentInParent<RaycastVehicle>() != this;
    });
    ReadShape(_shape);
    _shapeChassis = Chassis();
    _shapeKnown = true;
}

void RaycastVehicle::ReadShape(std::vector<const void*>& shape) const {
    shape.clear();
    GetSceneObject().ForEachInHierarchy([&shape](SceneObject& o) {
        // The number of children keeps a move between levels from reading the same as before.
        shape.push_back(&o);
        shape.push_back(reinterpret_cast<const void*>(o.ChildCount() * 2 + (o.ActiveInHierarchy() ? 1 : 0)));
        for (size_t i = 1; i < o.ComponentCount(); ++i) {
            const Component* c = o.ComponentAt(i);
            shape.push_back(c);
            shape.push_back(&typeid(*c));
        }
    });
}

bool RaycastVehicle::WheelsMayHaveChanged() {
    if (!_shapeKnown) return true;
    for (const KnownWheel& known : _knownWheels)
        if (!known.wheel || known.wheel->IsActiveAndEnabled() != known.active) return true;
    ReadShape(_shapeNow);
    return _shapeNow != _shape;
}

void RaycastVehicle::OnFixedUpdate() {
    // Runs before the physics step: a wheel switched on or off, or a chassis body made anew, is
    // caught here so Bullet never steps a stale vehicle.
    if (WheelsMayHaveChanged()) {
        // Something else below may have changed (a part added, an effect's object switched): the car
        // is made again only when its wheels or its body did, as making it again resets every wheel.
        // A wheel destroyed and another made at its address read the same, but its handle is gone.
        FindWheels(_foundWheels);
        const bool gone = std::any_of(_wheelRefs.begin(), _wheelRefs.end(), [](const auto& w) { return !w; });
        if (gone || _foundWheels != _seenWheels) {
            Rebuild();
            return;
        }
    }
    // The body component is the one of the last look while the shape below is unchanged.
    const void* body = _shapeChassis ? _shapeChassis->_rigidBody.get() : nullptr;
    if (body != _seenBody) Rebuild();
}

void RaycastVehicle::Rebuild() {
    Release();
    Rigidbody* chassis = Chassis();
    _seenBody = chassis ? chassis->_rigidBody.get() : nullptr;
    FindWheels(_seenWheels);
    if (!chassis || !chassis->_rigidBody || !chassis->_world) return;
    _wheels = _seenWheels;
    if (_wheels.empty()) return;
    _world = chassis->_world;
    _chassisBody = chassis->_rigidBody.get();
    _caster = std::make_unique<Caster>(*this);
    _caster->hits.resize(_wheels.size());
    btRaycastVehicle::btVehicleTuning tuning;
    _action = std::make_unique<Action>(tuning, chassis->_rigidBody.get(), _caster.get(), *this);
    // Bullet's axes: x right, y up, z forward, as the chassis object's own.
    _action->setCoordinateSystem(0, 1, 2);
    for (size_t i = 0; i < _wheels.size(); ++i) {
        WheelCollider& wheel = *_wheels[i];
        wheel._vehicle = this;
        _wheelRefs.emplace_back(&wheel);
        wheel.Clean();
        _action->addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                          wheel._suspensionRestLength, wheel._radius, tuning, wheel._steers);
        ApplyWheelSettings(*chassis, static_cast<int>(i));
    }
    _appliedSteer.assign(_wheels.size(), 0.0f);
    _world->AddParticipant(*_action);
    Settle(true);
}

void RaycastVehicle::ApplyWheelSettings(const Rigidbody& chassis, int index) {
    WheelCollider& wheel = *_wheels[index];
    wheel.Clean();
    btWheelInfo& info = _action->getWheelInfo(index);
    const Transform& car = GetTransform();
    // The attachment point in the body's frame (its origin and turn, without scale).
    info.m_chassisConnectionPointCS =
        ToBt(glm::inverse(car.Rotation()) * (wheel.GetTransform().Position() - car.Position()));
    info.m_suspensionRestLength1 = wheel._suspensionRestLength;
    info.m_maxSuspensionTravelCm = wheel._suspensionTravel * 100.0f;
    info.m_wheelsRadius = wheel._radius;
    // Bullet's spring and damper are per kilogram of the whole chassis.
    const float mass = chassis.Mass();
    info.m_suspensionStiffness = wheel._suspensionStiffness / mass;
    info.m_wheelsDampingCompression = wheel._dampingCompression / mass;
    info.m_wheelsDampingRelaxation = wheel._dampingRelaxation / mass;
    info.m_frictionSlip = wheel._frictionSlip;
    info.m_rollInfluence = wheel._rollInfluence;
    info.m_maxSuspensionForce = mass * glm::length(_world->Gravity()) * MAX_SPRING_WEIGHTS;
    info.m_bIsFrontWheel = wheel._steers;
}

// ---------------------------------------------------------------- stepping

void RaycastVehicle::Wake() {
    Rigidbody* chassis = Chassis();
    if (chassis && _action && chassis->_rigidBody.get() == _chassisBody) chassis->WakeUp();
}

void RaycastVehicle::Update(float dt) {
    Rigidbody* chassis = Chassis();
    // A chassis body gone since the last check is never touched; the next fixed update rebuilds.
    if (!chassis || chassis->_rigidBody.get() != _chassisBody || dt <= 0) return;
    for (size_t i = 0; i < _wheels.size(); ++i) {
        if (!_wheelRefs[i]) return;
        ApplyWheelSettings(*chassis, static_cast<int>(i));
    }
    // Held, the wheels only look at the ground after the step, so the read-back follows the car.
    if (chassis->IsKinematic()) return;
    ApplyInputs(dt);
    // Asleep, Bullet's impulses would pile up on a body that does not move and burst out on waking.
    if (!chassis->_rigidBody->isActive()) return;
    _action->updateVehicle(dt);
    StopAtBumps(dt);
    Hold(dt);
    _stepped = dt;
}

void RaycastVehicle::AfterStep() {
    const Rigidbody* chassis = Chassis();
    if (!chassis || chassis->_rigidBody.get() != _chassisBody) return;
    for (const Ref<WheelCollider>& wheel : _wheelRefs)
        if (!wheel) return;
    // Cast again where the chassis ended up, so what callers read matches the pose they see.
    const float dt = _stepped;
    _stepped = 0.0f;
    if (dt > 0 || chassis->IsKinematic()) Settle(false, dt);
}

void RaycastVehicle::ApplyInputs(float dt) {
    bool wake = false;
    for (size_t i = 0; i < _wheels.size(); ++i) {
        const WheelCollider& wheel = *_wheels[i];
        const int index = static_cast<int>(i);
        const float steer = wheel._steers ? glm::radians(wheel._steerAngle) : 0.0f;
        if (steer != _appliedSteer[i]) wake = true;
        _appliedSteer[i] = steer;
        _action->setSteeringValue(steer, index);
        const float motor = wheel._drives ? wheel._motorTorque : 0.0f;
        const float brake = wheel._brakes ? wheel._brakeTorque : 0.0f;
        if (motor != 0.0f) wake = true;
        // Bullet ignores the brake of a wheel with engine force, so a braked wheel takes no motor
        // torque: braking with the throttle held still slows the car.
        _action->applyEngineForce(brake > 0.0f ? 0.0f : motor / wheel._radius, index);
        // Bullet's brake is the most impulse per step the tyre may take out along its rolling axis.
        _action->setBrake(brake / wheel._radius * dt, index);
    }
    if (wake) Wake();
}

void RaycastVehicle::StopAtBumps(float dt) {
    // Bullet clamps a spring pressed past its travel and lets the chassis sink on through: the wheel
    // ends up inside a kerb. At the stop the wheel is a solid part of the chassis: a contact along the
    // ground's normal that the step may close up to and no further, and pushes out of when past it.
    btRigidBody& body = *_action->getRigidBody();
    for (int i = 0; i < _action->getNumWheels(); ++i) {
        const btWheelInfo& info = _action->getWheelInfo(i);
        const btWheelInfo::RaycastInfo& ray = info.m_raycastInfo;
        if (!ray.m_isInContact) continue;
        const float stop = info.getSuspensionRestLength() - info.m_maxSuspensionTravelCm * 0.01f;
        const btVector3 centre = ray.m_hardPointWS + ray.m_wheelDirectionWS * stop;
        const btVector3& normal = ray.m_contactNormalWS;
        // Negative while there is room: the stop then only keeps the step from closing more than it.
        const float depth = info.m_wheelsRadius - (centre - ray.m_contactPointWS).dot(normal);
        const btVector3 arm = centre - body.getCenterOfMassPosition();
        // As the point will move once the step's gravity is in.
        const float closing = (body.getVelocityInLocalPoint(arm) + body.getGravity() * dt).dot(normal);
        const float wanted = std::min(depth * BUMP_RECOVERY / dt, MAX_STOP_SPEED);
        if (closing >= wanted) continue;
        const btVector3 turn = arm.cross(normal);
        const float effective = body.getInvMass() + turn.dot(body.getInvInertiaTensorWorld() * turn);
        if (effective <= 0) continue;
        body.applyImpulse(normal * ((wanted - closing) / effective), arm);
    }
}

void RaycastVehicle::Hold(float dt) {
    btRigidBody& body = *_action->getRigidBody();
    _holding = false;
    btVector3 normal(0, 0, 0);
    float brakeForce = 0.0f;
    for (size_t i = 0; i < _wheels.size(); ++i) {
        const WheelCollider& wheel = *_wheels[i];
        if (wheel._drives && wheel._motorTorque != 0.0f) return;
        const btWheelInfo& info = _action->getWheelInfo(static_cast<int>(i));
        if (!info.m_raycastInfo.m_isInContact) continue;
        normal += info.m_raycastInfo.m_contactNormalWS;
        if (wheel._brakes) brakeForce += wheel._brakeTorque / wheel._radius;
    }
    if (brakeForce <= 0 || normal.length2() < 1e-12f) return;
    normal.normalize();
    const btVector3 velocity = body.getLinearVelocity();
    const btVector3 across = velocity - normal * velocity.dot(normal);
    if (across.length() > HOLD_SPEED) return;
    const btVector3 gravity = ToBt(_world->Gravity());
    const btVector3 downhill = gravity - normal * gravity.dot(normal);
    // Brakes too weak for the slope let the car roll.
    if (downhill.length() / body.getInvMass() > brakeForce) return;
    _holding = true;
    // Along the ground the car ends the next step where it is: the speed across it is taken out, and
    // the pull the next step's gravity adds is met in advance. Along the normal the springs settle.
    body.setLinearVelocity(velocity - across - downhill * dt);
    const btVector3 spin = body.getAngularVelocity();
    body.setAngularVelocity(spin - normal * spin.dot(normal));
}

void RaycastVehicle::ReadBack(float dt) {
    const btRigidBody& body = *_action->getRigidBody();
    const Quaternion carTurn = ToGlm(body.getWorldTransform().getRotation());
    for (size_t i = 0; i < _wheels.size(); ++i) {
        WheelCollider& wheel = *_wheels[i];
        btWheelInfo& info = _action->getWheelInfo(static_cast<int>(i));
        const btWheelInfo::RaycastInfo& ray = info.m_raycastInfo;
        WheelContact contact;
        if (ray.m_isInContact && _caster->hits[i].collider) {
            contact.grounded = true;
            contact.point = ToGlm(ray.m_contactPointWS);
            contact.normal = ToGlm(ray.m_contactNormalWS);
            contact.collider = _caster->hits[i].collider;
            contact.material = contact.collider->Material();
        }
        wheel._contact = contact;
        const btVector3 up = -ray.m_wheelDirectionWS;
        const btVector3 forward = up.cross(ray.m_wheelAxleWS).rotate(up, info.m_steering).normalized();
        const btVector3 right = up.cross(forward);
        float omega = wheel._rpm * glm::two_pi<float>() / 60.0f;
        if (contact.grounded) {
            const btVector3 v =
                body.getVelocityInLocalPoint(ray.m_contactPointWS - body.getCenterOfMassPosition());
            omega = v.dot(forward) / info.m_wheelsRadius;
            wheel._sidewaysSlip = v.dot(right);
            wheel._forwardSlip = std::clamp(1.0f - info.m_skidInfo, 0.0f, 1.0f);
        } else {
            // A wheel in the air spins down slowly.
            omega *= 0.99f;
            wheel._sidewaysSlip = wheel._forwardSlip = 0.0f;
        }
        wheel._rpm = omega * 60.0f / glm::two_pi<float>();
        wheel._spin = std::fmod(wheel._spin + omega * dt, glm::two_pi<float>());
        const float travel = info.m_maxSuspensionTravelCm * 0.01f;
        wheel._compression =
            travel > 0
                ? std::clamp((info.getSuspensionRestLength() - ray.m_suspensionLength) / travel, 0.0f, 1.0f)
                : 0.0f;
        wheel._worldPosition = ToGlm(ray.m_hardPointWS + ray.m_wheelDirectionWS * ray.m_suspensionLength);
        wheel._worldRotation = carTurn * glm::angleAxis(info.m_steering, Vector3(0, 1, 0)) *
                               glm::angleAxis(wheel._spin, Vector3(1, 0, 0));
    }
}

void RaycastVehicle::Settle(bool sync, float dt) {
    if (!_action) return;
    if (sync) _world->Sync();
    for (int i = 0; i < _action->getNumWheels(); ++i) {
        btWheelInfo& info = _action->getWheelInfo(i);
        info.m_steering = _appliedSteer.empty() ? 0.0f : _appliedSteer[i];
        _action->rayCast(info);
    }
    ReadBack(dt);
}

void RaycastVehicle::Transport(const Vector3& position, const Quaternion& rotation) {
    const bool finite = std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z) &&
                        std::isfinite(rotation.w) && std::isfinite(rotation.x) && std::isfinite(rotation.y) &&
                        std::isfinite(rotation.z) && glm::length(rotation) > 1e-6f;
    if (!finite) return;
    Rigidbody* chassis = Chassis();
    if (!chassis) {
        GetTransform().SetPositionAndRotation(position, rotation);
        return;
    }
    chassis->SetPosition(position);
    chassis->SetRotation(rotation);
    chassis->SetVelocity(Vector3(0.0f));
    chassis->SetAngularVelocity(Vector3(0.0f));
    if (!_action || chassis->_rigidBody.get() != _chassisBody) return;
    for (size_t i = 0; i < _wheels.size(); ++i) {
        if (!_wheelRefs[i]) return;
        ApplyWheelSettings(*chassis, static_cast<int>(i));
        _wheels[i]->_rpm = 0.0f;
    }
    Settle(true);
}

float RaycastVehicle::ForwardSpeed() const {
    const Rigidbody* chassis = Chassis();
    return chassis ? glm::dot(chassis->Velocity(), chassis->Rotation() * Vector3(0, 0, 1)) : 0.0f;
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::RaycastVehicle)
