/*
 * Two separate helpers: a store of child lists shared through an engine service and keyed by
 * transform, and a random point on a flat ring. The lists are snapshots, so children added or
 * removed later do not show until CacheChildren is called again.
 */
#include "foundation/Utility/TransformExtension.h"

#include <cmath>
#include <unordered_map>

#include <glm/gtc/constants.hpp>

#include "engine/Core/Runtime.h"
#include "engine/Math/Random.h"

namespace {

// By the transform's instance id, which is never reused, so a list never outlives its transform's
// identity into a new one at the same address.
struct ChildrenCache {
    std::unordered_map<uint64_t, TransformExtension::Children> childrenCache;
};

}  // namespace

void TransformExtension::CacheChildren(engine::Transform& transform) {
    Children children;
    children.reserve(transform.ChildCount());
    for (size_t i = 0; i < transform.ChildCount(); ++i) children.emplace_back(transform.GetChild(i));
    engine::Service<ChildrenCache>().childrenCache[transform.InstanceId()] = std::move(children);
}

const TransformExtension::Children* TransformExtension::GetChildren(const engine::Transform& transform) {
    const ChildrenCache* cache = engine::FindService<ChildrenCache>();
    if (!cache) return nullptr;
    auto it = cache->childrenCache.find(transform.InstanceId());
    // Points into the store itself: caching the same transform again changes the list the caller
    // holds.
    return it != cache->childrenCache.end() ? &it->second : nullptr;
}

engine::Vector3 TransformExtension::GetCircleSpawnPosition(const engine::Transform& transform, float inRadius,
                                                           float outRadius) {
    const float angle = glm::two_pi<float>() * engine::Random::Value();
    const float u = engine::Random::Value();
    // Draws the squared radius evenly, because area grows with the square; an even radius would
    // crowd points near the inner edge. From 3 to 5 with u = 0.5 this gives 9 + 16 × 0.5 = 17, a
    // radius of about 4.12 and not 4.
    const float squared = inRadius * inRadius + (outRadius * outRadius - inRadius * inRadius) * u;
    // The floor of 0 keeps a negative value away from the square root, which would give NaN.
    const float radius = std::sqrt(std::max(squared, 0.0f));
    const engine::Vector3 centre = transform.Position();
    return {centre.x + std::cos(angle) * radius, centre.y, centre.z + std::sin(angle) * radius};
}
