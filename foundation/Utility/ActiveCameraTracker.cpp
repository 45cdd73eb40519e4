/*
 * Enabling starts an endless routine that copies the main camera's pose and then waits.
 */
#include "foundation/Utility/ActiveCameraTracker.h"

#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Transform.h"
#include "engine/Rendering/Camera.h"

CAMPER_REGISTER_TYPE(ActiveCameraTracker)

void ActiveCameraTracker::OnEnable() { StartRoutine(Follow()); }

engine::Routine ActiveCameraTracker::Follow() {
    for (;;) {
        if (const engine::Camera* camera = engine::Camera::Main()) {
            const engine::Transform& eye = camera->GetTransform();
            GetTransform().SetPositionAndRotation(eye.Position(), eye.Rotation());
        }
        // Waits outside the camera check, so the loop still yields when there is no main camera.
        co_await engine::Seconds(FOLLOW_INTERVAL);
    }
}
