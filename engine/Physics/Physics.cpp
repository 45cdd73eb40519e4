/*
 * Answers ray, sweep and overlap queries against the current PhysicsWorld and passes global
 * settings on to it. The public calls are thin: they build a Bullet shape where one is needed and
 * hand over to CastRay, Sweep or Overlap, which sync the world, build the layer and trigger
 * filter, run the query and return its hit count. Casts come in three forms that differ only in
 * where hits go: the closest one, a growing list, or a buffer the caller owns. Settings skip the
 * sync and reach the world directly.
 */
#include "engine/Physics/Physics.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>
#include <glm/gtx/quaternion.hpp>

#include "engine/Physics/Internal/Queries.h"
#include "engine/Physics/PhysicsLayers.h"

namespace engine {
namespace {

// The three query helpers get their world here, so objects moved by code since the last step are
// found where they are now. Take the world from PhysicsWorld::Current() instead and a query may
// answer for old positions.
PhysicsWorld& SyncedWorld() {
    PhysicsWorld& world = PhysicsWorld::Current();
    world.Sync();
    return world;
}

// The 32 layers match the 32 bits of the uint32_t masks. Throws before the world is touched, so a
// bad layer changes nothing.
void CheckLayer(int layer) {
    if (layer < 0 || layer > 31) throw std::out_of_range(fmt::format("layer {} is outside 0 to 31", layer));
}

// Query shapes need a little body to sweep: a zero-sized one has no support for GJK to work with.
constexpr float SMALLEST_SHAPE = 1e-4f;

// Common path of the ray queries; returns the number of hits. `mode` decides which output matters:
// `closest` for Closest, `list` for All, `buffer` for Buffer. Callers pass null or an empty span
// for the other two.
int CastRay(const Ray& ray, float maxDistance, uint32_t mask, QueryTriggerInteraction triggers,
            HitSink::Mode mode, std::vector<RaycastHit>* list, std::span<RaycastHit> buffer,
            RaycastHit* closest) {
    // Reset before the early return, so a miss or a useless ray leaves a default hit and not the
    // caller's previous one.
    if (closest) *closest = RaycastHit{};
    // Without a direction or a length there is no segment to test. Written as !(x > 0), the test
    // turns down NaN along with zero and negative distances.
    if (ray.Direction() == Vector3(0.0f) || !(maxDistance > 0)) return 0;
    PhysicsWorld& world = SyncedWorld();
    // Bullet tests a segment between two points, not an endless ray. An infinite distance would
    // put infinities, or NaN from 0 times infinity, into the end point, so the end is built from
    // what Reach returns and not from maxDistance itself.
    const float reach = world.Reach(ray.Origin(), maxDistance);
    const btVector3 from = ToBt(ray.Origin());
    const btVector3 to = ToBt(ray.GetPoint(reach));
    RayQuery query(QueryFilter::Make(world, mask, triggers), from, to, mode);
    query.list = list;
    query.buffer = buffer;
    // Makes Bullet skip triangles struck from behind. The flag has to be in place before Run, and
    // the setting is read again for each ray, so a change applies from the next one.
    if (!world.queriesHitBackfaces) query.flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    query.Run(world.Bullet());
    if (closest && query.count > 0) *closest = query.closest;
    return query.count;
}

// Common path of the sphere, box and capsule casts, with the same outputs and return value as
// CastRay. The shape is only used during the call, so callers keep it on their stack.
int Sweep(const btConvexShape& shape, const Vector3& origin, const Quaternion& rotation,
          const Vector3& direction, float maxDistance, uint32_t mask, QueryTriggerInteraction triggers,
          HitSink::Mode mode, std::vector<RaycastHit>* list, std::span<RaycastHit> buffer,
          RaycastHit* closest) {
    if (closest) *closest = RaycastHit{};
    // The direction may have any length, since it is divided out below; only zero and NaN are
    // turned down, the first because it would divide by zero.
    const float length = glm::length(direction);
    if (!(length > 0) || !(maxDistance > 0)) return 0;
    PhysicsWorld& world = SyncedWorld();
    const float reach = world.Reach(origin, maxDistance);
    const btTransform from = ToBt(origin, rotation);
    // Dividing by the length makes `reach` a distance in world units: direction (0, 0, 5) with a
    // reach of 10 ends 10 units away, not 50. Both ends share one rotation, so the shape slides
    // without turning.
    const btTransform to = ToBt(origin + direction / length * reach, rotation);
    SweepQuery query(QueryFilter::Make(world, mask, triggers), from.getOrigin(), to.getOrigin(), mode);
    query.list = list;
    query.buffer = buffer;
    world.Bullet().convexSweepTest(&shape, from, to, query);
    if (closest && query.count > 0) *closest = query.closest;
    return query.count;
}

// Common path of the overlap queries. Nothing is swept, so there is no distance to check and no
// closest hit: colliders go to `list` or `buffer`, and their number is returned.
int Overlap(btCollisionShape& shape, const Vector3& position, const Quaternion& rotation, uint32_t mask,
            QueryTriggerInteraction triggers, std::vector<Collider*>* list, std::span<Collider*> buffer) {
    PhysicsWorld& world = SyncedWorld();
    // A temporary object that is never added to the world, so it cannot collide with anything or
    // be found by other queries. It only points at `shape`, which must outlive it.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(ToBt(position, rotation));
    OverlapQuery query(QueryFilter::Make(world, mask, triggers), probe);
    query.list = list;
    query.buffer = buffer;
    query.Run(world.Bullet());
    return query.count;
}

btSphereShape SphereShape(float radius) {
    return btSphereShape(std::max(std::abs(radius), SMALLEST_SHAPE));
}

btBoxShape BoxShape(const Vector3& halfExtents) {
    // Each axis is handled alone, so a flat box stays flat: (-2, 0, 1) becomes (2, 0.0001, 1). The
    // margin below is then 0.00005, half the thinnest extent, instead of 0.001; a margin larger
    // than an extent would leave no box inside it.
    const Vector3 he = glm::max(glm::abs(halfExtents), Vector3(SMALLEST_SHAPE));
    btBoxShape box(ToBt(he));
    // A small margin: Bullet rounds box corners by it, and a query box should reach its corners.
    box.setMargin(std::min(0.001f, 0.5f * std::min({he.x, he.y, he.z})));
    return box;
}

// A Y-axis capsule placed between two points: its centre and the rotation that turns Y onto the axis.
btCapsuleShape CapsuleShape(const Vector3& p0, const Vector3& p1, float radius, Vector3& center,
                            Quaternion& rotation) {
    // The points are the centres of the two end caps, not the tips. From (0, 0, 0) to (0, 2, 0)
    // with radius 0.5, the centre is (0, 1, 0), the length handed to Bullet is 2 and the capsule
    // is 3 tall from tip to tip.
    center = (p0 + p1) * 0.5f;
    const Vector3 axis = p1 - p0;
    const float length = glm::length(axis);
    // Points that coincide give no axis to turn onto, and dividing by their distance would fail.
    // The identity rotation does, as a capsule of no length is a sphere.
    rotation = length > 1e-6f ? glm::rotation(Vector3(0, 1, 0), axis / length) : Quaternion(1, 0, 0, 0);
    return btCapsuleShape(std::max(std::abs(radius), SMALLEST_SHAPE), length);
}

}  // namespace

// ---------------------------------------------------------------- settings

Vector3 Physics::Gravity() {
    return PhysicsWorld::Current().Gravity();
}
void Physics::SetGravity(const Vector3& gravity) {
    PhysicsWorld::Current().SetGravity(gravity);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // Both layers are checked before the world changes, so a bad second one leaves the pair as it
    // was.
    CheckLayer(layerA);
    CheckLayer(layerB);
    PhysicsWorld::Current().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    CheckLayer(layerA);
    CheckLayer(layerB);
    // The world answers whether the layers collide, the caller asks whether they are ignored,
    // hence the negation.
    return !PhysicsWorld::Current().LayersCollide(layerA, layerB);
}

uint32_t Physics::GetLayerCollisionMask(int layer) {
    CheckLayer(layer);
    return PhysicsWorld::Current().LayerMask(layer);
}

bool Physics::QueriesHitTriggers() {
    return PhysicsWorld::Current().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool hit) {
    PhysicsWorld::Current().queriesHitTriggers = hit;
}
bool Physics::QueriesHitBackfaces() {
    return PhysicsWorld::Current().queriesHitBackfaces;
}
void Physics::SetQueriesHitBackfaces(bool hit) {
    PhysicsWorld::Current().queriesHitBackfaces = hit;
}

std::string Physics::LayerToName(int layer) {
    // Without a layers asset a layer has no name, and the result is an empty string; NameToLayer
    // answers -1 in the same case.
    const PhysicsLayers* layers = PhysicsLayers::Load();
    return layers ? layers->NameOf(layer) : std::string();
}

int Physics::NameToLayer(std::string_view name) {
    const PhysicsLayers* layers = PhysicsLayers::Load();
    return layers ? layers->LayerOf(name) : -1;
}

// Not needed before a query, as each one syncs by itself once its input passes the early checks.
void Physics::SyncTransforms() {
    PhysicsWorld::Current().Sync();
}

// ---------------------------------------------------------------- rays

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return CastRay(ray, maxDistance, layerMask, triggers, HitSink::Mode::Closest, nullptr, {}, &hit) > 0;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    // The hit is thrown away; this form only saves the caller from declaring one and costs as much
    // as the full Raycast.
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    CastRay(ray, maxDistance, layerMask, triggers, HitSink::Mode::All, &hits, {}, nullptr);
    return hits;
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance,
                             uint32_t layerMask, QueryTriggerInteraction triggers) {
    // An empty buffer could hold nothing, so the call ends here, before the world is synced. The
    // other NonAlloc forms do the same.
    if (results.empty()) return 0;
    return CastRay(ray, maxDistance, layerMask, triggers, HitSink::Mode::Buffer, nullptr, results, nullptr);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, uint32_t layerMask,
                       QueryTriggerInteraction triggers) {
    // The segment's own length is the maximum distance, so nothing beyond `end` is reported. When
    // `start` equals `end` that length is 0, CastRay returns at once and the answer is false.
    return Raycast(Ray(start, end - start), hit, glm::length(end - start), layerMask, triggers);
}

// ---------------------------------------------------------------- spheres

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                         QueryTriggerInteraction triggers) {
    // A sphere looks the same however it is turned, so the sphere casts and overlaps pass the
    // identity rotation.
    btSphereShape shape = SphereShape(radius);
    return Sweep(shape, ray.Origin(), Quaternion(1, 0, 0, 0), ray.Direction(), maxDistance, layerMask,
                 triggers, HitSink::Mode::Closest, nullptr, {}, &hit) > 0;
}

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance,
                                               uint32_t layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    btSphereShape shape = SphereShape(radius);
    Sweep(shape, ray.Origin(), Quaternion(1, 0, 0, 0), ray.Direction(), maxDistance, layerMask, triggers,
          HitSink::Mode::All, &hits, {}, nullptr);
    return hits;
}

int Physics::SphereCastNonAlloc(const Ray& ray, float radius, std::span<RaycastHit> results,
                                float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    if (results.empty()) return 0;
    btSphereShape shape = SphereShape(radius);
    return Sweep(shape, ray.Origin(), Quaternion(1, 0, 0, 0), ray.Direction(), maxDistance, layerMask,
                 triggers, HitSink::Mode::Buffer, nullptr, results, nullptr);
}

// ---------------------------------------------------------------- boxes

bool Physics::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                      RaycastHit& hit, const Quaternion& orientation, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    // BoxShape cleans up the extents, so negative or zero ones still give a box that can be swept.
    // `center` is where the box starts, and distances count from there.
    btBoxShape shape = BoxShape(halfExtents);
    return Sweep(shape, center, orientation, direction, maxDistance, layerMask, triggers,
                 HitSink::Mode::Closest, nullptr, {}, &hit) > 0;
}

std::vector<RaycastHit> Physics::BoxCastAll(const Vector3& center, const Vector3& halfExtents,
                                            const Vector3& direction, const Quaternion& orientation,
                                            float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    btBoxShape shape = BoxShape(halfExtents);
    Sweep(shape, center, orientation, direction, maxDistance, layerMask, triggers, HitSink::Mode::All, &hits,
          {}, nullptr);
    return hits;
}

int Physics::BoxCastNonAlloc(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                             std::span<RaycastHit> results, const Quaternion& orientation, float maxDistance,
                             uint32_t layerMask, QueryTriggerInteraction triggers) {
    if (results.empty()) return 0;
    btBoxShape shape = BoxShape(halfExtents);
    return Sweep(shape, center, orientation, direction, maxDistance, layerMask, triggers,
                 HitSink::Mode::Buffer, nullptr, results, nullptr);
}

// ---------------------------------------------------------------- capsules

bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                          const Vector3& direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                          QueryTriggerInteraction triggers) {
    Vector3 center;
    Quaternion rotation;
    // Fills `center` and `rotation` as well as returning the shape, so it has to run before Sweep
    // reads them. The sweep carries the capsule's centre along `direction`, and both end points
    // move with it.
    btCapsuleShape shape = CapsuleShape(point1, point2, radius, center, rotation);
    return Sweep(shape, center, rotation, direction, maxDistance, layerMask, triggers, HitSink::Mode::Closest,
                 nullptr, {}, &hit) > 0;
}

std::vector<RaycastHit> Physics::CapsuleCastAll(const Vector3& point1, const Vector3& point2, float radius,
                                                const Vector3& direction, float maxDistance,
                                                uint32_t layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    Vector3 center;
    Quaternion rotation;
    btCapsuleShape shape = CapsuleShape(point1, point2, radius, center, rotation);
    Sweep(shape, center, rotation, direction, maxDistance, layerMask, triggers, HitSink::Mode::All, &hits, {},
          nullptr);
    return hits;
}

int Physics::CapsuleCastNonAlloc(const Vector3& point1, const Vector3& point2, float radius,
                                 const Vector3& direction, std::span<RaycastHit> results, float maxDistance,
                                 uint32_t layerMask, QueryTriggerInteraction triggers) {
    if (results.empty()) return 0;
    Vector3 center;
    Quaternion rotation;
    btCapsuleShape shape = CapsuleShape(point1, point2, radius, center, rotation);
    return Sweep(shape, center, rotation, direction, maxDistance, layerMask, triggers, HitSink::Mode::Buffer,
                 nullptr, results, nullptr);
}

// ---------------------------------------------------------------- overlaps

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> found;
    btSphereShape shape = SphereShape(radius);
    // The count is dropped because the list carries its own size; the empty span is the output
    // that this mode leaves unused.
    Overlap(shape, position, Quaternion(1, 0, 0, 0), layerMask, triggers, &found, {});
    return found;
}

int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                   uint32_t layerMask, QueryTriggerInteraction triggers) {
    if (results.empty()) return 0;
    btSphereShape shape = SphereShape(radius);
    return Overlap(shape, position, Quaternion(1, 0, 0, 0), layerMask, triggers, nullptr, results);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, uint32_t layerMask,
                                           QueryTriggerInteraction triggers) {
    std::vector<Collider*> found;
    btBoxShape shape = BoxShape(halfExtents);
    Overlap(shape, center, orientation, layerMask, triggers, &found, {});
    return found;
}

int Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents,
                                std::span<Collider*> results, const Quaternion& orientation,
                                uint32_t layerMask, QueryTriggerInteraction triggers) {
    if (results.empty()) return 0;
    btBoxShape shape = BoxShape(halfExtents);
    return Overlap(shape, center, orientation, layerMask, triggers, nullptr, results);
}

std::vector<Collider*> Physics::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                               uint32_t layerMask, QueryTriggerInteraction triggers) {
    std::vector<Collider*> found;
    Vector3 center;
    Quaternion rotation;
    btCapsuleShape shape = CapsuleShape(point0, point1, radius, center, rotation);
    Overlap(shape, center, rotation, layerMask, triggers, &found, {});
    return found;
}

int Physics::OverlapCapsuleNonAlloc(const Vector3& point0, const Vector3& point1, float radius,
                                    std::span<Collider*> results, uint32_t layerMask,
                                    QueryTriggerInteraction triggers) {
    if (results.empty()) return 0;
    Vector3 center;
    Quaternion rotation;
    // As in the capsule casts, this sets `center` and `rotation` for the line below, so the two
    // statements cannot be merged into one call.
    btCapsuleShape shape = CapsuleShape(point0, point1, radius, center, rotation);
    return Overlap(shape, center, rotation, layerMask, triggers, nullptr, results);
}

bool Physics::CheckSphere(const Vector3& position, float radius, uint32_t layerMask,
                          QueryTriggerInteraction triggers) {
    // One slot is enough to learn whether anything overlaps, but it cannot be none, since an empty
    // buffer returns 0 straight away. The slot is left uninitialised because only the count is
    // read.
    Collider* one[1];
    return OverlapSphereNonAlloc(position, radius, one, layerMask, triggers) > 0;
}

bool Physics::CheckBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                       uint32_t layerMask, QueryTriggerInteraction triggers) {
    Collider* one[1];
    return OverlapBoxNonAlloc(center, halfExtents, one, orientation, layerMask, triggers) > 0;
}

bool Physics::CheckCapsule(const Vector3& point0, const Vector3& point1, float radius, uint32_t layerMask,
                           QueryTriggerInteraction triggers) {
    // The same one-slot test as in CheckSphere; the collider found is not handed out.
    Collider* one[1];
    return OverlapCapsuleNonAlloc(point0, point1, radius, one, layerMask, triggers) > 0;
}

}  // namespace engine
