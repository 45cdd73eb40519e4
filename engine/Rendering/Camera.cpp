#include "engine/Rendering/Camera.h"

#include <algorithm>

#include "engine/Content/TypeRegistry.h"

namespace engine {

CAMPER_REGISTER_TYPE(Camera)

namespace {
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

const std::vector<Camera*>& Camera::AllEnabled() { return EnabledCameras(); }

Camera* Camera::Main() {
    for (Camera* c : EnabledCameras())
        if (c->CompareTag(MAIN_CAMERA_TAG)) return c;
    return nullptr;
}

void Camera::OnEnable() { EnabledCameras().push_back(this); }

void Camera::OnDisable() { std::erase(EnabledCameras(), this); }

}  // namespace engine
