/*
 * Passes a field of view from an object to the cinematic camera above it: the camera is looked up
 * once at creation, then its target is written on every update.
 */
#include "vehicle/Camera/Veltrum_CinematicCamera.h"

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"

CAMPER_REGISTER_TYPE(Veltrum_CinematicCamera)
CAMPER_DEFINE_FIELDS(Veltrum_CinematicCamera)
CAMPER_REGISTER_TYPE(Veltrum_FOVForCinematicCamera)
CAMPER_DEFINE_FIELDS(Veltrum_FOVForCinematicCamera)

void Veltrum_FOVForCinematicCamera::OnCreate() {
    cinematicCamera = GetComponentInParent<Veltrum_CinematicCamera>(true);
    // Without one it has nobody to set; it says so once and then rests.
    if (!cinematicCamera) {
        engine::Log::Warning(
            fmt::format("'{}' has no cinematic camera above it; its field of view goes nowhere.",
                        GetSceneObject().Name()),
            this);
        SetEnabled(false);
    }
}

void Veltrum_FOVForCinematicCamera::OnUpdate() {
    // The reference is checked on each update, as the camera can go after the lookup. The write
    // replaces whatever targetFOV held before.
    if (Veltrum_CinematicCamera* camera = cinematicCamera.Get()) camera->targetFOV = FOV;
}
