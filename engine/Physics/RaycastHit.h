#pragma once

#include "engine/Math/Types.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// One hit of a ray or shape cast. The pointers name live components at the time of the query; read
// the hit before anything is destroyed at the end of the frame.
struct RaycastHit {
    // Where the ray or the swept shape touched the collider's surface, in world space.
    Vector3 point{0.0f};
    // The surface normal at the point, facing back along the query.
    Vector3 normal{0.0f};
    // How far the ray or shape travelled along its direction to the hit, in metres.
    float distance = 0.0f;
    Collider* collider = nullptr;
    // The collider's transform.
    Transform* transform = nullptr;
    // The body the collider belongs to; null for a static collider.
    Rigidbody* rigidbody = nullptr;
    // The triangle hit on a mesh or terrain collider; -1 for every other shape.
    int triangleIndex = -1;
};

}  // namespace engine
