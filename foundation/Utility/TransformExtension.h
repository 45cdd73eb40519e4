#pragma once

#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Core/Transform.h"
#include "engine/Math/Types.h"

// Lists of a transform's children kept for later, and points on a ring around a transform.
class TransformExtension {
public:
    using Children = std::vector<engine::Ref<engine::Transform>>;

    // Stores the transform's direct children in order, replacing an earlier list.
    static void CacheChildren(engine::Transform& transform);
    // The stored list (children destroyed since test false), or null when none was stored.
    static const Children* GetChildren(const engine::Transform& transform);
    // A point spread evenly over the flat ring from inRadius to outRadius around the transform, at its
    // height: the angle is drawn first, then the radius.
    static engine::Vector3 GetCircleSpawnPosition(const engine::Transform& transform, float inRadius, float outRadius);
};
