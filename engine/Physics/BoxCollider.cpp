#include "engine/Physics/BoxCollider.h"

#include <algorithm>

#include "engine/Content/Serialization.h"
#include "engine/Physics/Internal/PhysicsWorld.h"

namespace engine {

CAMPER_REGISTER_TYPE(BoxCollider)

namespace {
// Bullet rounds box edges by this margin (m), kept inside the box; small, so corners stay sharp.
constexpr float BOX_MARGIN = 0.01f;
constexpr float THINNEST = 1e-4f;
}  // namespace

void BoxCollider::SetCenter(const Vector3& center) {
    _center = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
    _size = glm::abs(size);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vector3& scale) {
    const Vector3 half = glm::max(glm::abs(_size) * scale * 0.5f, Vector3(THINNEST));
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    box->setMargin(std::min(BOX_MARGIN, 0.5f * std::min({half.x, half.y, half.z})));
    return box;
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::BoxCollider)
