/*
 * Builds a Bullet sphere from a centre and radius, with both setters announcing the change through
 * ShapeChanged.
 */
#include "engine/Physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Physics/Internal/PhysicsWorld.h"

namespace engine {

CAMPER_REGISTER_TYPE(SphereCollider)

void SphereCollider::SetCenter(const Vector3& center) {
    _center = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    _radius = std::abs(radius);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vector3& scale) {
    const float radius = std::abs(_radius) * std::max({scale.x, scale.y, scale.z});
    // Negated so that a NaN radius is refused along with zero. Radius 0.5 at scale (1, 3, 2) gives
    // 1.5.
    if (!(radius > 0)) return nullptr;
    return std::make_unique<btSphereShape>(radius);
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::SphereCollider)
