/*
 * Answers ray, sweep and overlap queries against the Bullet world, turning raw results into engine
 * colliders and hits. Ray and overlap queries walk the broadphase themselves, test simple shapes
 * with closed formulas and leave the rest to Bullet; a sweep is driven by Bullet through its
 * callbacks. Filtering happens twice: whole objects first, then the single collider, because a
 * body passes the first check without its parts being judged. Ray and sweep hits go through
 * HitSink::Add, whose result becomes the new search limit, while overlaps gather bare colliders in
 * Found. The list or buffer and the ray flags have to be set before a query runs.
 */
#include "engine/Physics/Internal/Queries.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/Transform.h"
#include "engine/Physics/Rigidbody.h"

namespace engine {
namespace {

// The collider must not be null, which the callers ensure by passing it through the filter's
// Accepts first. Distance is in world units, not a fraction of the cast.
RaycastHit MakeHit(Collider* collider, const Vector3& point, const Vector3& normal, float distance,
                   int triangle) {
    RaycastHit hit;
    hit.point = point;
    const float length = glm::length(normal);
    // A zero normal stays zero, since dividing by its length would fill it with NaN.
    hit.normal = length > 0.0f ? normal / length : normal;
    hit.distance = distance;
    hit.collider = collider;
    hit.transform = &collider->GetTransform();
    hit.rigidbody = collider->AttachedRigidbody();
    hit.triangleIndex = triangle;
    return hit;
}

// Searches only the first `count` entries: a caller's buffer can hold stale hits past the filled
// part, and those must not match.
template <class List>
RaycastHit* FindIn(List& list, size_t count, const Collider* collider) {
    for (size_t i = 0; i < count; ++i)
        if (list[i].collider == collider) return &list[i];
    return nullptr;
}

}  // namespace

// Keeps at most one hit per collider in the list and buffer modes, the nearest one, as a mesh can
// report several triangles. Hits arrive in no order of distance, and none is sorted here.
float HitSink::Add(const RaycastHit& hit, float fraction, float currentLimit) {
    switch (mode) {
        case Mode::Closest:
            if (count == 0 || hit.distance < closest.distance) closest = hit;
            count = 1;
            // The hit's own fraction becomes the limit without a look at currentLimit, so callers
            // may only pass hits within that limit; a farther one would widen the search again.
            return fraction;
        case Mode::All:
            // The list must be set in this mode. Entries it held before the query take part in the
            // search and in the count.
            if (RaycastHit* known = FindIn(*list, list->size(), hit.collider)) {
                if (hit.distance < known->distance) *known = hit;
            } else {
                list->push_back(hit);
            }
            count = static_cast<int>(list->size());
            // The limit stays as it was, because colliders behind this hit are wanted too.
            return currentLimit;
        case Mode::Buffer:
            // A full buffer still lets a known collider's hit be replaced by a nearer one, but
            // further colliders are dropped, even if they are nearer than those stored.
            if (RaycastHit* known = FindIn(buffer, static_cast<size_t>(count), hit.collider)) {
                if (hit.distance < known->distance) *known = hit;
            } else if (static_cast<size_t>(count) < buffer.size()) {
                buffer[count++] = hit;
            }
            return currentLimit;
    }
    return currentLimit;
}

// Reads Bullet's shape info, where m_triangleIndex has two meanings: with a negative m_shapePart
// it is the index of a compound's child, otherwise a triangle. For a body, part -1 with index 2
// gives child 2 and no triangle; part 0 with index 17 gives triangle 17, and the child has to be
// found another way.
void ResolvePart(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* info,
                 Collider*& collider, int& triangle) {
    triangle = -1;
    if (static_cast<PhysicsLink>(object->getUserIndex()) != PhysicsLink::Body) {
        collider = ColliderOf(object, -1);
        if (info && info->m_shapePart >= 0) triangle = info->m_triangleIndex;
        return;
    }
    int child = -1;
    if (info && info->m_shapePart < 0) {
        child = info->m_triangleIndex;
    } else if (info) {
        // Bullet keeps a mesh part's triangle and drops which part of the body it was.
        triangle = info->m_triangleIndex;
        child = PhysicsWorld::ConcaveChildIndex(*static_cast<const IWorldBody*>(object->getUserPointer()));
    }
    collider = ColliderOf(object, child);
}

// ---------------------------------------------------------------- rays

namespace {

// Exact segment tests in a shape's own frame; the segment is o + t·d for t in [0, 1]. A segment that
// starts inside the shape misses it.
bool SegmentBox(const btVector3& o, const btVector3& d, const btVector3& half, float& t, btVector3& normal) {
    // Slab test: near is the latest entry over the three axes, far the earliest exit, and the
    // segment meets the box only while near does not pass far. With half 1, o.x = -3 and d.x = 4,
    // x is entered at (-1 + 3) / 4 = 0.5 and left at (1 + 3) / 4 = 1, so t is 0.5 and the normal
    // points to -x.
    float near = -1e30f, far = 1e30f;
    int axis = -1;
    float side = 0;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(o[i]) > half[i]) inside = false;
        // Parallel to this pair of faces: dividing would blow up, so the segment either lies
        // outside the slab for good or the axis sets no bound.
        if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(o[i]) > half[i]) return false;
            continue;
        }
        const float enter = ((d[i] > 0 ? -half[i] : half[i]) - o[i]) / d[i];
        const float leave = ((d[i] > 0 ? half[i] : -half[i]) - o[i]) / d[i];
        if (enter > near) {
            near = enter;
            axis = i;
            side = d[i] > 0 ? -1.0f : 1.0f;
        }
        far = std::min(far, leave);
        if (near > far) return false;
    }
    // A start on the surface counts as inside. A negative near means the box is behind the start,
    // one above 1 that it is past the end.
    if (inside || axis < 0 || near < 0 || near > 1) return false;
    t = near;
    normal = btVector3(0, 0, 0);
    normal[axis] = side;
    return true;
}

// Solves a·t² + 2b·t + c = 0 for the smaller root, the entry point. With o = (-3, 0, 0), d = (4,
// 0, 0) and radius 1: a = 16, b = -12, c = 8, disc = 16 and t = (12 - 4) / 16 = 0.5.
bool SegmentSphere(const btVector3& o, const btVector3& d, float radius, float& t, btVector3& normal) {
    const float a = d.length2();
    const float b = o.dot(d);
    const float c = o.length2() - radius * radius;
    // c is zero or less when the start is in or on the sphere; a is zero for a segment without
    // length, which would divide by zero below.
    if (c <= 0 || a <= 0) return false;
    const float disc = b * b - a * c;
    if (disc < 0) return false;
    const float hit = (-b - std::sqrt(disc)) / a;
    if (hit < 0 || hit > 1) return false;
    t = hit;
    normal = (o + d * hit).normalized();
    return true;
}

// The capsule stands along y, with halfHeight reaching from its middle to the centre of an end
// sphere. The side is tested as a circle in the xz plane, the ends as two spheres; the cylinder's
// flat ends need no test because they lie inside those spheres.
bool SegmentCapsule(const btVector3& o, const btVector3& d, float radius, float halfHeight, float& t,
                    btVector3& normal) {
    // The nearest point of the axis to the start decides whether the start is already inside.
    const float axial = std::clamp(static_cast<float>(o.y()), -halfHeight, halfHeight);
    if ((o - btVector3(0, axial, 0)).length2() <= radius * radius) return false;
    // Anything above 1 stands for no hit yet, since real hits lie in 0 to 1.
    float best = 2.0f;
    const float a = d.x() * d.x() + d.z() * d.z();
    if (a > 1e-12f) {
        const float b = o.x() * d.x() + o.z() * d.z();
        const float c = o.x() * o.x() + o.z() * o.z() - radius * radius;
        const float disc = b * b - a * c;
        if (disc >= 0) {
            const float hit = (-b - std::sqrt(disc)) / a;
            const float y = o.y() + d.y() * hit;
            // Entries above or below the straight part hit the endless cylinder, not the capsule;
            // the end spheres decide there.
            if (hit >= 0 && hit <= 1 && std::abs(y) <= halfHeight) {
                best = hit;
                normal = btVector3(o.x() + d.x() * hit, 0, o.z() + d.z() * hit).normalized();
            }
        }
    }
    // The first entry into a union of convex parts is the earliest entry into any of them.
    for (float end : {-halfHeight, halfHeight}) {
        float hit;
        btVector3 n;
        if (SegmentSphere(o - btVector3(0, end, 0), d, radius, hit, n) && hit < best) {
            best = hit;
            normal = n;
        }
    }
    if (best > 1) return false;
    t = best;
    return true;
}

// Bullet's answer for one shape of any other kind.
struct SingleShapeRay : btCollisionWorld::RayResultCallback {
    // Lowering m_closestHitFraction makes Bullet pass over farther triangles, so the last result
    // stored is the nearest.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        normal = normalInWorldSpace
                     ? result.m_hitNormalLocal
                     : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        triangle = result.m_localShapeInfo && result.m_localShapeInfo->m_shapePart >= 0
                       ? result.m_localShapeInfo->m_triangleIndex
                       : -1;
        return result.m_hitFraction;
    }
    btVector3 normal{0, 0, 0};
    int triangle = -1;
};

// Fills in what Bullet's broadphase reads for its box tests: inverse direction, signs and length.
// The direction is normalized, so the two points must differ. The walk keeps its full length while
// hits come in; only the query's limit discards what lies farther.
class RayWalker : public btBroadphaseRayCallback {
public:
    RayWalker(const btVector3& from, const btVector3& to, RayQuery& query) : _query(query) {
        btVector3 direction = to - from;
        direction.normalize();
        for (int i = 0; i < 3; ++i)
            m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1.0f / direction[i];
        m_signs[0] = m_rayDirectionInverse[0] < 0;
        m_signs[1] = m_rayDirectionInverse[1] < 0;
        m_signs[2] = m_rayDirectionInverse[2] < 0;
        m_lambda_max = direction.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        // A limit of zero means a hit at the very start of the ray, and nothing can be nearer.
        if (_query.limit <= 0) return false;
        _query.TestObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }

private:
    RayQuery& _query;
};

}  // namespace

RayQuery::RayQuery(QueryFilter filter, const btVector3& from, const btVector3& to, Mode mode)
    : HitSink(mode), _filter(filter), _from(from), _to(to) {}

void RayQuery::Run(btCollisionWorld& world) {
    RayWalker walker(_from, _to, *this);
    world.getBroadphase()->rayTest(_from, _to, walker);
}

// A filter with `only` set turns bodies away here, even the one holding that collider; such a part
// can be tested through TestShape directly.
void RayQuery::TestObject(const btCollisionObject* object) {
    if (!_filter.AcceptsObject(object)) return;
    const btTransform& transform = object->getWorldTransform();
    if (static_cast<PhysicsLink>(object->getUserIndex()) != PhysicsLink::Body) {
        TestShape(ColliderOf(object, -1), object, object->getCollisionShape(), transform);
        return;
    }
    // A body's shape must be a compound whose child order matches the indices ColliderOf takes, as
    // the cast is unchecked.
    const auto* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        TestShape(ColliderOf(object, i), object, compound->getChildShape(i),
                  transform * compound->getChildTransform(i));
}

void RayQuery::TestShape(Collider* collider, const btCollisionObject* object, const btCollisionShape* shape,
                         const btTransform& transform) {
    if (!_filter.Accepts(collider)) return;
    // The ray is moved into the shape's frame rather than the shape into the world. The transform
    // only rotates and shifts, so a fraction along the local segment is the same fraction along
    // the world ray; d must stay unnormalized for that.
    const btVector3 o = transform.invXform(_from);
    const btVector3 d = transform.getBasis().transpose() * (_to - _from);
    float t = 0;
    btVector3 normal;
    bool hit = false;
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            hit = SegmentBox(o, d, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), t,
                             normal);
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            hit = SegmentSphere(o, d, static_cast<const btSphereShape*>(shape)->getRadius(), t, normal);
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            hit = SegmentCapsule(o, d, capsule->getRadius(), capsule->getHalfHeight(), t, normal);
            break;
        }
        default: {
            SingleShapeRay single;
            single.m_flags = flags;
            // Starts from the best fraction so far, so Bullet can reject farther hits itself.
            single.m_closestHitFraction = limit;
            const btTransform from(btQuaternion::getIdentity(), _from), to(btQuaternion::getIdentity(), _to);
            btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(object), shape,
                                            transform, single);
            // A ray that starts inside a shape does not see it.
            if (single.hasHit() && single.m_closestHitFraction > 0)
                Offer(collider, single.m_closestHitFraction, single.normal, single.triangle);
            return;
        }
    }
    if (hit && t <= limit) Offer(collider, t, transform.getBasis() * normal, -1);
}

// Turns the fraction into a world point and distance: 0.25 of a ray 10 long is 2.5. In closest
// mode the limit shrinks to this fraction, in the other modes it stays.
void RayQuery::Offer(Collider* collider, float fraction, const btVector3& normal, int triangle) {
    const float length = (_to - _from).length();
    const btVector3 point = _from.lerp(_to, fraction);
    limit = Add(MakeHit(collider, ToGlm(point), ToGlm(normal), fraction * length, triangle), fraction, limit);
}

// ---------------------------------------------------------------- sweeps

SweepQuery::SweepQuery(QueryFilter filter, const btVector3& from, const btVector3& to, Mode mode)
    : HitSink(mode), _filter(filter), _from(from), _to(to) {}

// Replaces Bullet's own group and mask check with the query's filter. Bodies pass here, and
// addSingleResult judges the part that was hit.
bool SweepQuery::needsCollision(btBroadphaseProxy* proxy) const {
    return _filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

btScalar SweepQuery::addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) {
    Collider* collider = nullptr;
    int triangle = -1;
    // The part must be known before the filter can judge it. A rejected hit returns the old
    // fraction, so it cannot hide an accepted collider behind it.
    ResolvePart(result.m_hitCollisionObject, result.m_localShapeInfo, collider, triangle);
    // Overlapping where the cast starts is an overlap's business, not a cast's.
    if (!_filter.Accepts(collider) || result.m_hitFraction <= 0) return m_closestHitFraction;
    const btVector3 normal =
        normalInWorldSpace
            ? result.m_hitNormalLocal
            : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    const float length = (_to - _from).length();
    // Despite its name, m_hitPointLocal holds a world position in a sweep result, so it is used
    // untransformed. The distance is how far the shape travelled.
    const float limit = Add(MakeHit(collider, ToGlm(result.m_hitPointLocal), ToGlm(normal),
                                    result.m_hitFraction * length, triangle),
                            result.m_hitFraction, m_closestHitFraction);
    m_closestHitFraction = limit;
    return limit;
}

// ---------------------------------------------------------------- overlaps

namespace {

// Whether a sphere (centre in the shape's frame) touches a primitive shape; false with `known` unset
// for shapes this does not know.
bool SphereTouches(const btCollisionShape* shape, const btVector3& center, float radius, bool& known) {
    known = true;
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            // Clamping the centre to the box gives the box's nearest point, or the centre itself
            // when it is inside. With half 1 and centre (3, 0.5, 0) that is (1, 0.5, 0), 2 away,
            // so a radius of 2 just touches.
            btVector3 closest = center;
            closest.setMax(-half);
            closest.setMin(half);
            return (center - closest).length2() <= radius * radius;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const float reach = radius + static_cast<const btSphereShape*>(shape)->getRadius();
            return center.length2() <= reach * reach;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            const float h = capsule->getHalfHeight();
            const btVector3 axis(0, std::clamp(static_cast<float>(center.y()), -h, h), 0);
            const float reach = radius + capsule->getRadius();
            return (center - axis).length2() <= reach * reach;
        }
        default:
            known = false;
            return false;
    }
}

class OverlapWalker : public btBroadphaseAabbCallback {
public:
    OverlapWalker(btCollisionWorld& world, OverlapQuery& query) : _world(world), _query(query) {}
    bool process(const btBroadphaseProxy* proxy) override {
        _query.TestObject(_world, static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }

private:
    btCollisionWorld& _world;
    OverlapQuery& _query;
};

}  // namespace

// The search box comes from the probe's current transform, so the probe must be placed before the
// call.
void OverlapQuery::Run(btCollisionWorld& world) {
    btVector3 min, max;
    _probe->getCollisionShape()->getAabb(_probe->getWorldTransform(), min, max);
    OverlapWalker walker(world, *this);
    world.getBroadphase()->aabbTest(min, max, walker);
}

void OverlapQuery::TestObject(btCollisionWorld& world, btCollisionObject* object) {
    // The probe can be in the world itself and would otherwise find itself.
    if (object == _probe || !_filter.AcceptsObject(object)) return;
    const btCollisionShape* probeShape = _probe->getCollisionShape();
    if (probeShape->getShapeType() == SPHERE_SHAPE_PROXYTYPE &&
        static_cast<PhysicsLink>(object->getUserIndex()) == PhysicsLink::Collider) {
        const float radius = static_cast<const btSphereShape*>(probeShape)->getRadius();
        // Only the centre has to move into the other shape's frame; a sphere looks the same under
        // any rotation.
        const btVector3 center =
            object->getWorldTransform().invXform(_probe->getWorldTransform().getOrigin());
        bool known = false;
        const bool touches = SphereTouches(object->getCollisionShape(), center, radius, known);
        if (known) {
            if (touches) Found(ColliderOf(object, -1));
            return;
        }
    }
    world.contactPairTest(_probe, object, *this);
}

// One pair can report several contact points, so repeats are dropped. The list wins when both list
// and buffer are set; a full buffer ignores further colliders, and count never passes its size.
void OverlapQuery::Found(Collider* collider) {
    if (!_filter.Accepts(collider)) return;
    if (list) {
        for (Collider* known : *list)
            if (known == collider) return;
        list->push_back(collider);
        count = static_cast<int>(list->size());
        return;
    }
    for (int i = 0; i < count; ++i)
        if (buffer[i] == collider) return;
    if (static_cast<size_t>(count) < buffer.size()) buffer[count++] = collider;
}

bool OverlapQuery::needsCollision(btBroadphaseProxy* proxy) const {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object != _probe && _filter.AcceptsObject(object);
}

btScalar OverlapQuery::addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int,
                                       int, const btCollisionObjectWrapper* wrapper1, int, int) {
    // Bullet also reports points where the shapes are close but still apart, with a positive
    // distance. Zero counts as touching, as in the exact sphere tests.
    if (point.getDistance() > 0) return 0;
    // The probe may be on either side of the pair, so the other one is picked by comparison.
    const btCollisionObjectWrapper* other = wrapper0->getCollisionObject() == _probe ? wrapper1 : wrapper0;
    Found(ColliderOf(other->getCollisionObject(), CompoundChildIndex(other)));
    return 0;
}

}  // namespace engine
