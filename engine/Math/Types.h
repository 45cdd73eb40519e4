#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Engine-facing names for the GLM types; the GLM types themselves are used directly everywhere.
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Vector2Int = glm::ivec2;
using Vector3Int = glm::ivec3;

}  // namespace engine
