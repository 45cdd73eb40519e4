#pragma once

// Internal to engine/Physics: Bullet callbacks behind the queries, shared by Physics, Collider and
// CharacterController.

#include <span>
#include <vector>

#include "engine/Physics/Collider.h"
#include "engine/Physics/Internal/PhysicsWorld.h"
#include "engine/Physics/Physics.h"
#include "engine/Physics/RaycastHit.h"

namespace engine {

// Which colliders a query sees.
struct QueryFilter {
    PhysicsWorld& world;
    uint32_t layerMask = Physics::AllLayers;
    bool hitTriggers = true;
    // Set for a query against one collider only.
    const Collider* only = nullptr;

    bool Accepts(const Collider* collider) const {
        if (!collider) return false;
        if (only) return collider == only;
        if (!((layerMask >> collider->GetSceneObject().Layer()) & 1u)) return false;
        return hitTriggers || !collider->IsTrigger();
    }
    // Before any shape test; a body's parts are judged one by one later.
    bool AcceptsObject(const btCollisionObject* object) const {
        if (static_cast<PhysicsLink>(object->getUserIndex()) == PhysicsLink::Body) return !only;
        return Accepts(ColliderOf(object, -1));
    }
    static QueryFilter Make(PhysicsWorld& world, uint32_t mask, QueryTriggerInteraction triggers) {
        const bool hit = triggers == QueryTriggerInteraction::UseGlobal
                             ? world.queriesHitTriggers
                             : triggers == QueryTriggerInteraction::Collide;
        return QueryFilter{world, mask, hit, nullptr};
    }
};

// Where query hits go: the closest only, or one per collider into a list or a caller's buffer.
struct HitSink {
    enum class Mode { Closest, All, Buffer };

    explicit HitSink(Mode mode) : mode(mode) {}
    Mode mode;
    RaycastHit closest;
    std::vector<RaycastHit>* list = nullptr;
    std::span<RaycastHit> buffer;
    int count = 0;

    // Returns the fraction the Bullet query should still look up to.
    float Add(const RaycastHit& hit, float fraction, float currentLimit);

private:
    RaycastHit* FindCollider(const Collider* collider);
};

// The collider a query result belongs to, and its triangle, from Bullet's shape info.
void ResolvePart(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* info,
                 Collider*& collider, int& triangle);

// A ray against the world: boxes, spheres and capsules are tested exactly here, other shapes by Bullet.
class RayQuery : public HitSink {
public:
    using Mode = HitSink::Mode;
    RayQuery(QueryFilter filter, const btVector3& from, const btVector3& to, Mode mode);
    // Walks the broadphase along the ray and tests every collider it passes.
    void Run(btCollisionWorld& world);
    void TestObject(const btCollisionObject* object);
    void TestShape(Collider* collider, const btCollisionObject* object, const btCollisionShape* shape,
                   const btTransform& transform);

    // Bullet's triangle ray flags (back faces).
    unsigned flags = 0;
    // Hits beyond this fraction of the ray no longer matter.
    float limit = 1.0f;

private:
    void Offer(Collider* collider, float fraction, const btVector3& normal, int triangle);

    QueryFilter _filter;
    btVector3 _from, _to;
};

class SweepQuery : public btCollisionWorld::ConvexResultCallback, public HitSink {
public:
    using Mode = HitSink::Mode;
    SweepQuery(QueryFilter filter, const btVector3& from, const btVector3& to, Mode mode);
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override;

private:
    QueryFilter _filter;
    btVector3 _from, _to;
};

// A shape against the world: a sphere meets boxes, spheres and capsules in exact tests here, every
// other pair goes through Bullet.
class OverlapQuery : public btCollisionWorld::ContactResultCallback {
public:
    OverlapQuery(QueryFilter filter, btCollisionObject& probe) : _filter(filter), _probe(&probe) {}
    // Walks the broadphase over the probe's box and tests every collider there.
    void Run(btCollisionWorld& world);
    void TestObject(btCollisionWorld& world, btCollisionObject* object);

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int,
                             const btCollisionObjectWrapper* wrapper1, int, int) override;

    std::vector<Collider*>* list = nullptr;
    std::span<Collider*> buffer;
    int count = 0;

private:
    void Found(Collider* collider);

    QueryFilter _filter;
    btCollisionObject* _probe;
};

}  // namespace engine
