#pragma once

// Internal to engine/Physics: this header brings in Bullet, which nothing outside engine/Physics
// may see. Game code talks to the world through Physics and the components.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Core/Transform.h"
#include "engine/Math/Types.h"
#include "engine/Physics/Internal/WorldBody.h"

namespace engine {

class Behaviour;
class CharacterController;
class Collider;
class Rigidbody;
class Runtime;
class SceneObject;
struct ControllerColliderHit;

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 ToGlm(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion ToGlm(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

// What a Bullet collision object stands for, kept in its user index; the user pointer is the
// Collider or the body (an IWorldBody).
enum class PhysicsLink : int { None = 0, Collider = 1, Body = 2 };

// The collider behind a collision object; `childIndex` picks the part of a body (-1 otherwise).
Collider* ColliderOf(const btCollisionObject* object, int childIndex);
Rigidbody* BodyOf(const btCollisionObject* object);
IWorldBody* WorldBodyOf(const btCollisionObject* object);
// The compound part a collision callback's wrapper belongs to; -1 when it is not part of one.
int CompoundChildIndex(const btCollisionObjectWrapper* wrapper);

// Work of a component's own around each step, such as a vehicle's wheels: before the simulation
// after the bodies took their forces, and after it once every body has moved.
class IStepParticipant {
public:
    virtual void BeforeSimulation(float dt) = 0;
    virtual void AfterSimulation() = 0;
    // The world goes first; nothing of it may be touched any more.
    virtual void WorldGone() = 0;

protected:
    ~IStepParticipant() = default;
};

// The Bullet world of one runtime, made on first use and stepped in its fixed step. Colliders and
// bodies register while they are active and enabled; before each step and each query the world
// catches up with transforms moved by code; after each step bodies move their transforms and the
// contact callbacks go out.
class PhysicsWorld {
public:
    // The current runtime's world, made on first use.
    static PhysicsWorld& Current();
    // Null while the current runtime has none (or there is no runtime).
    static PhysicsWorld* TryCurrent();

    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    btDiscreteDynamicsWorld& Bullet() { return *_world; }
    Runtime& GetRuntime() const { return *_runtime; }

    Vector3 Gravity() const { return _gravity; }
    void SetGravity(const Vector3& gravity);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool LayersCollide(int a, int b) const { return (_layerMasks[a] >> b) & 1u; }
    uint32_t LayerMask(int layer) const { return _layerMasks[layer]; }
    bool queriesHitTriggers = true;
    bool queriesHitBackfaces = false;

    // Whether two collision objects may make contacts, by layers, masks, triggers and kinds of body;
    // how lively they are does not count here.
    bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
    // Whether a collider on `layer` with `excludeLayers` may touch the object, by layers and masks only.
    bool LayersAllow(int layer, uint32_t excludeLayers, const btCollisionObject* other) const;

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(IWorldBody& body);
    void RemoveBody(IWorldBody& body);
    void AddObject(btCollisionObject& object, bool isStatic);
    void RemoveObject(btCollisionObject& object);
    void AddParticipant(IStepParticipant& participant);
    void RemoveParticipant(IStepParticipant& participant);
    void AddRigidBody(btRigidBody& body);
    void RemoveRigidBody(btRigidBody& body);
    // Drops Bullet's cached contacts of the object, after its shape changed.
    void RefreshContacts(btCollisionObject& object);
    // Wakes every body touching the object.
    void WakeTouching(const btCollisionObject& object);

    // Catches up with transforms moved since the last time; cheap when none moved.
    void Sync();
    // Nothing moved since the last sync but what the caller pushed itself.
    bool IsSynced() const { return _syncedChangeCount == TransformChangeCount(); }
    void MarkSynced() { _syncedChangeCount = TransformChangeCount(); }

    void Step(float dt);
    // Shows interpolating bodies between their last two poses; once per frame.
    void Interpolate();
    // How far the frame has come past the last fixed step, 0 to 1.
    float InterpolationAlpha() const;

    // How far a query from `origin` has to look: `maxDistance`, or for an endless one just past
    // everything in the world, which keeps Bullet's arithmetic in a sane range.
    float Reach(const Vector3& origin, float maxDistance) const;
    // The part of a body that holds a mesh or terrain; -1 when there is not exactly one.
    static int ConcaveChildIndex(const IWorldBody& body);

    // The collider leaves: every pair it was in exits now.
    void ForgetContacts(Collider& collider);
    void SendControllerHit(CharacterController& controller, const ControllerColliderHit& hit);

private:
    struct PairKey {
        uint64_t a = 0, b = 0;
        auto operator<=>(const PairKey&) const = default;
    };
    struct Touch {
        Ref<Collider> a, b;
        bool trigger = false;
    };
    enum class Phase { Enter, Stay, Exit };
    struct PendingEvent;

    class Dispatcher;
    static uint64_t TransformChangeCount();
    static Vector3 VelocityOf(const Collider& collider);
    void SyncCollider(Collider& collider, std::vector<Collider*>& rebuild);
    void ReportContacts();
    void Deliver(std::vector<PendingEvent>& events);
    template <class F>
    static void ForEachReceiver(Collider& collider, F&& call);

    // The runtime owns the world, as one of its services, so it outlives it.
    Runtime* _runtime;
    int _stepSystem = 0;
    int _interpolateSystem = 0;
    Vector3 _gravity{0.0f, -9.81f, 0.0f};
    uint32_t _layerMasks[32];
    uint64_t _syncedChangeCount = ~uint64_t(0);

    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<Dispatcher> _dispatcher;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;

    std::vector<Collider*> _colliders;
    // Kept from sync to sync for its memory.
    std::vector<Ref<Transform>> _changed;
    std::vector<IWorldBody*> _bodies;
    std::vector<IStepParticipant*> _participants;
    std::map<PairKey, Touch> _touching;
};

}  // namespace engine
