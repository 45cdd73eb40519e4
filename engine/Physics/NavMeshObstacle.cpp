/*
 * Registers the obstacle type and its fields; SetSize stores absolute lengths, so (-2, 1, 3)
 * becomes (2, 1, 3).
 */
#include "engine/Physics/NavMeshObstacle.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

namespace engine {

CAMPER_REGISTER_TYPE(NavMeshObstacle)

void NavMeshObstacle::SetSize(const Vector3& size) {
    _size = glm::abs(size);
}

CAMPER_DEFINE_FIELDS(engine::NavMeshObstacle)

}  // namespace engine
