/*
 * Runs casts and overlaps into fixed buffers held by a per-runtime service. Casts fill the hit
 * buffer and then go through Filtered, which skips the ignored hierarchy and picks a hit; the
 * chosen hit is copied out to the caller. Overlaps are not filtered, and they hand back a view of
 * the collider buffer itself. The two buffers are separate, so a caller may cast while walking
 * overlap results, but another overlap overwrites them.
 */
#include "foundation/Utilities/PhysicsUtils.h"

#include "engine/Core/Runtime.h"
#include "engine/Math/Quat.h"
#include "engine/Math/Random.h"
#include "foundation/Utilities/DravonExtensions.h"

using engine::RaycastHit;

namespace {
// A miss as infinity compares as farther than every finite distance, so callers looking for the
// nearest need no special case.
constexpr float NONE = std::numeric_limits<float>::infinity();
}

// Per runtime, so a hit of an old runtime (pointing at its colliders) is never read in a new one.
struct PhysicsUtils::Buffers {
    std::array<RaycastHit, HIT_BUFFER_SIZE> raycastHits{};
    std::array<engine::Collider*, COLLIDER_BUFFER_SIZE> overlappedColliders{};
};

std::array<RaycastHit, PhysicsUtils::HIT_BUFFER_SIZE>& PhysicsUtils::RaycastHits() {
    return engine::Service<Buffers>().raycastHits;
}

// Returns an index into the hit buffer, or -1 when nothing is left. The hits are not assumed to be
// sorted, so finding the closest takes a full pass: for distances 1 (ignored), 4, 2, 2 it returns
// index 2. `count` must not exceed the buffer size, as the index is not checked.
int PhysicsUtils::Filtered(int count, const engine::Transform* ignoredRoot, bool stopAtFirst, RaycastHit* closest) {
    const auto& hits = RaycastHits();
    int best = -1;
    for (int i = 0; i < count; ++i) {
        const RaycastHit& h = hits[static_cast<size_t>(i)];
        if (ignoredRoot && DravonExtensions::IsChildOfTransform(h.transform, ignoredRoot)) continue;
        // Enough for a yes or no answer. This return comes before `closest` is written, so a
        // caller that wants the hit must pass false.
        if (stopAtFirst) return i;
        // Ties keep the earlier hit in the buffer.
        if (best < 0 || h.distance < hits[static_cast<size_t>(best)].distance) best = i;
    }
    // Copies the hit out, so it stays valid after the next cast reuses the buffer; with no hit
    // left the caller's old value is cleared.
    if (closest) *closest = best >= 0 ? hits[static_cast<size_t>(best)] : RaycastHit{};
    return best;
}

bool PhysicsUtils::RaycastOptimized(const engine::Ray& ray, float distance, RaycastHit& hit, uint32_t layerMask,
                                    const engine::Transform* ignoredRoot, Triggers triggers) {
    int count = engine::Physics::RaycastNonAlloc(ray, RaycastHits(), distance, layerMask, triggers);
    return Filtered(count, ignoredRoot, false, &hit) >= 0;
}

float PhysicsUtils::RaycastOptimizedClosestDistance(const engine::Ray& ray, float maxDistance, uint32_t layerMask,
                                                    const engine::Transform* ignoredRoot, Triggers triggers) {
    RaycastHit hit;
    return RaycastOptimized(ray, maxDistance, hit, layerMask, ignoredRoot, triggers) ? hit.distance : NONE;
}

bool PhysicsUtils::SphereCastOptimized(const engine::Ray& ray, float radius, float maxDistance, uint32_t layerMask,
                                       const engine::Transform* ignoredRoot, Triggers triggers) {
    int count = engine::Physics::SphereCastNonAlloc(ray, radius, RaycastHits(), maxDistance, layerMask, triggers);
    // Only whether something was hit matters here, so the search stops at the first hit outside
    // the ignored root, which need not be the closest.
    return Filtered(count, ignoredRoot, true, nullptr) >= 0;
}

bool PhysicsUtils::SphereCastOptimized(const engine::Ray& ray, float radius, float distance, RaycastHit& hit,
                                       uint32_t layerMask, const engine::Transform* ignoredRoot, Triggers triggers) {
    int count = engine::Physics::SphereCastNonAlloc(ray, radius, RaycastHits(), distance, layerMask, triggers);
    return Filtered(count, ignoredRoot, false, &hit) >= 0;
}

float PhysicsUtils::SphereCastOptimizedClosestDistance(const engine::Ray& ray, float radius, float maxDistance,
                                                       uint32_t layerMask, const engine::Transform* ignoredRoot,
                                                       Triggers triggers) {
    RaycastHit hit;
    return SphereCastOptimized(ray, radius, maxDistance, hit, layerMask, ignoredRoot, triggers) ? hit.distance : NONE;
}

int PhysicsUtils::OverlapBoxOptimized(const engine::Bounds& box, const engine::Quaternion& orientation,
                                      std::span<engine::Collider*>& colliders, uint32_t layerMask, Triggers triggers) {
    // Bounds extents are already half the size, which is what the other overload expects.
    return OverlapBoxOptimized(box.center, box.extents, orientation, colliders, layerMask, triggers);
}

int PhysicsUtils::OverlapBoxOptimized(const engine::Vector3& center, const engine::Vector3& halfExtents,
                                      const engine::Quaternion& orientation, std::span<engine::Collider*>& colliders,
                                      uint32_t layerMask, Triggers triggers) {
    // Points the caller's span at the whole shared buffer, so its size is the capacity and not the
    // number found; loop up to the returned count. Copy out the colliders that must survive the
    // next overlap, box or sphere.
    colliders = engine::Service<Buffers>().overlappedColliders;
    return engine::Physics::OverlapBoxNonAlloc(center, halfExtents, colliders, orientation, layerMask, triggers);
}

int PhysicsUtils::OverlapSphereOptimized(const engine::Vector3& center, float radius,
                                         std::span<engine::Collider*>& colliders, uint32_t layerMask,
                                         Triggers triggers) {
    colliders = engine::Service<Buffers>().overlappedColliders;
    return engine::Physics::OverlapSphereNonAlloc(center, radius, colliders, layerMask, triggers);
}

// Takes two random draws, x and then y, even when the spread is 0, so the spread does not change
// how far the random sequence advances.
engine::Ray PhysicsUtils::GenerateRay(const engine::Transform& transform, float randomSpread,
                                      const engine::Vector3& localOffset) {
    const float x = engine::Random::Range(-randomSpread, randomSpread);
    const float y = engine::Random::Range(-randomSpread, randomSpread);
    const engine::Quaternion spread = engine::Quat::Euler(transform.TransformVector({x, y, 0}));
    engine::Vector3 direction = spread * transform.Forward();
    const float length = glm::length(direction);
    // Dividing by a length near zero would give infinite or NaN components; such a direction
    // becomes the zero vector instead.
    direction = length < 0.00001f ? engine::Vector3(0) : direction / length;
    // The offset is given in the transform's own axes, so the origin turns with the object.
    const engine::Vector3 origin = transform.Position() + transform.TransformVector(localOffset);
    return engine::Ray(origin, direction);
}
