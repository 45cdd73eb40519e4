#pragma once

#include <vector>

#include "engine/Math/Types.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// One point where two colliders touch, seen from the receiving side.
struct ContactPoint {
    Vector3 point{0.0f};
    // Points away from the other collider, towards this side.
    Vector3 normal{0.0f};
    // Distance between the surfaces at the point in metres; negative while they overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a collision callback receives: the other side of the pair and how the two met. The pointers
// are valid during the callback.
struct Collision {
    // The other collider, its body (null when static) and its transform.
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
    // The other side's velocity minus this side's, in m/s, taken before the step resolved the
    // contact, so a landing reports the speed it landed with.
    Vector3 relativeVelocity{0.0f};
    // The impulse the step applied to this side to keep the two apart, in N·s; zero on exit.
    Vector3 impulse{0.0f};
    // Empty on exit.
    std::vector<ContactPoint> contacts;

    int ContactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace engine
