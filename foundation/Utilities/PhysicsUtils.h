#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <span>

#include "engine/Core/Transform.h"
#include "engine/Math/Bounds.h"
#include "engine/Math/Ray.h"
#include "engine/Physics/Physics.h"
#include "engine/Physics/RaycastHit.h"

// Physics queries that never allocate: every result goes into one of two buffers of the runtime,
// which the caller reads before the next query. Casts may skip everything inside one hierarchy (the querying
// character, a held object), so a character never hits itself.
class PhysicsUtils {
public:
    // Layers 0 to 30; layer 31 is left out.
    static constexpr uint32_t AllLayers = 2147483647u;
    static constexpr int HIT_BUFFER_SIZE = 32;
    static constexpr int COLLIDER_BUFFER_SIZE = 64;
    using Triggers = engine::QueryTriggerInteraction;

    // The closest hit outside `ignoredRoot`; false and an all-zero hit when there is none.
    static bool RaycastOptimized(const engine::Ray& ray, float distance, engine::RaycastHit& hit,
                                 uint32_t layerMask = AllLayers, const engine::Transform* ignoredRoot = nullptr,
                                 Triggers triggers = Triggers::UseGlobal);
    // Infinity when nothing outside `ignoredRoot` is hit.
    static float RaycastOptimizedClosestDistance(const engine::Ray& ray, float maxDistance,
                                                 uint32_t layerMask = AllLayers,
                                                 const engine::Transform* ignoredRoot = nullptr,
                                                 Triggers triggers = Triggers::UseGlobal);
    static bool SphereCastOptimized(const engine::Ray& ray, float radius, float maxDistance,
                                    uint32_t layerMask = AllLayers, const engine::Transform* ignoredRoot = nullptr,
                                    Triggers triggers = Triggers::UseGlobal);
    static bool SphereCastOptimized(const engine::Ray& ray, float radius, float distance, engine::RaycastHit& hit,
                                    uint32_t layerMask = AllLayers, const engine::Transform* ignoredRoot = nullptr,
                                    Triggers triggers = Triggers::UseGlobal);
    static float SphereCastOptimizedClosestDistance(const engine::Ray& ray, float radius, float maxDistance,
                                                    uint32_t layerMask = AllLayers,
                                                    const engine::Transform* ignoredRoot = nullptr,
                                                    Triggers triggers = Triggers::UseGlobal);

    // The count found; `colliders` is the shared buffer, whose entries past the count are stale.
    static int OverlapBoxOptimized(const engine::Bounds& box, const engine::Quaternion& orientation,
                                   std::span<engine::Collider*>& colliders, uint32_t layerMask = AllLayers,
                                   Triggers triggers = Triggers::UseGlobal);
    static int OverlapBoxOptimized(const engine::Vector3& center, const engine::Vector3& halfExtents,
                                   const engine::Quaternion& orientation, std::span<engine::Collider*>& colliders,
                                   uint32_t layerMask = AllLayers, Triggers triggers = Triggers::UseGlobal);
    static int OverlapSphereOptimized(const engine::Vector3& center, float radius,
                                      std::span<engine::Collider*>& colliders, uint32_t layerMask = AllLayers,
                                      Triggers triggers = Triggers::UseGlobal);

    // The aim ray of a weapon: the forward direction turned by a random spread (degrees), from the
    // transform's position plus a local offset.
    static engine::Ray GenerateRay(const engine::Transform& transform, float randomSpread,
                                   const engine::Vector3& localOffset);

private:
    static int Filtered(int count, const engine::Transform* ignoredRoot, bool stopAtFirst, engine::RaycastHit* closest);

    struct Buffers;
    static std::array<engine::RaycastHit, HIT_BUFFER_SIZE>& RaycastHits();
};
