/*
 * Turns a radius, an end-to-end height and the object's scale into a Bullet capsule; each setter
 * stores its value, then calls ShapeChanged.
 */
#include "engine/Physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Physics/Internal/PhysicsWorld.h"

namespace engine {

CAMPER_REGISTER_TYPE(CapsuleCollider)

void CapsuleCollider::SetCenter(const Vector3& center) {
    _center = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = std::abs(radius);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = std::abs(height);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const Vector3& scale) {
    const float radius = std::abs(_radius) * std::max(scale.x, scale.z);
    const float height = std::abs(_height) * scale.y;
    // Negated so that a NaN radius yields no shape either, as zero does.
    if (!(radius > 0)) return nullptr;
    // Bullet takes the length between the cap centres: height 2 with radius 0.5 at unit scale
    // gives 1.
    return std::make_unique<btCapsuleShape>(radius, std::max(height - 2.0f * radius, 0.0f));
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::CapsuleCollider)
