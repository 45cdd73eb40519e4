#pragma once
// TEMPORARY STUB - replaced by the math branch
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
namespace engine { namespace Quat {
inline glm::quat Euler(const glm::vec3& d) { auto r = glm::radians(d); return glm::angleAxis(r.y, glm::vec3(0,1,0)) * glm::angleAxis(r.x, glm::vec3(1,0,0)) * glm::angleAxis(r.z, glm::vec3(0,0,1)); }
inline glm::vec3 EulerAngles(const glm::quat&) { return {}; }
inline glm::quat LookRotation(const glm::vec3&, const glm::vec3&) { return {}; }
} }
