/*
 * Keeps the list of enabled cameras and builds the matrices for drawing through one. OnEnable and
 * OnDisable add and remove the camera, and Main searches that list, so it passes over disabled
 * cameras.
 */
#include "engine/Rendering/Camera.h"

#include <algorithm>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Transform.h"
#include "engine/Core/EnabledList.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

CAMPER_REGISTER_TYPE(Camera)

namespace {
using EnabledCameras = EnabledList<Camera>;
}  // namespace

const std::vector<Camera*>& Camera::AllEnabled() { return EnabledCameras::All(); }

Camera* Camera::Main() {
    for (Camera* c : EnabledCameras::All())
        if (c->CompareTag(MAIN_CAMERA_TAG)) return c;
    return nullptr;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // Rotation applies before translation, and the inverse undoes both: for an unrotated camera at
    // z 5, a point at z 8 lands at view z 3.
    const glm::mat4 toWorld = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(toWorld);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // Left-handed: +Z runs into the screen, as the world's forward does.
    const float nearPlane = std::max(_near, 1e-4f);
    // The limits keep the projection from dividing by zero: near 0.3 with far 0.1 uses a far plane
    // of 0.3003.
    return glm::perspectiveLH_NO(glm::radians(std::clamp(_fieldOfView, 1e-3f, 179.0f)), std::max(aspect, 1e-4f),
                                 nearPlane, std::max(_far, nearPlane * 1.001f));
}

void Camera::OnEnable() { EnabledCameras::Add(*this); }

void Camera::OnDisable() { EnabledCameras::Remove(*this); }

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::Camera)
