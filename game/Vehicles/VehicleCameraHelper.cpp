/*
 * Waits until the scene has an active vehicle camera, subscribes to its mode changes and passes
 * each one on as interior or exterior, first to the designer lists and then to CameraChanged.
 */
#include "game/Vehicles/VehicleCameraHelper.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "game/Vehicles/VehicleLookups.h"

CAMPER_REGISTER_TYPE(VehicleCameraHelper)

CAMPER_DEFINE_FIELDS(VehicleCameraHelper)

void VehicleCameraHelper::OnChangedCamera(Veltrum_Camera::CameraMode cameraMode) {
    const bool interior = cameraMode == Veltrum_Camera::CameraMode::FPS;
    if (interior)
        OnChangedCameraToInterior.Invoke();
    else
        OnChangedCameraToExterior.Invoke();
    CameraChanged.Raise(interior);
}

void VehicleCameraHelper::OnStart() {
    StartRoutine(WatchCamera());
}

void VehicleCameraHelper::OnDestroy() {
    // The subscribed callback captures this, so it must come off with the component; if the wait
    // never ended, there is no camera to remove it from.
    if (Veltrum_Camera* camera = _camera.Get()) camera->OnChangedCamera.Remove(_token);
}

engine::Routine VehicleCameraHelper::WatchCamera() {
    co_await engine::Until([] { return VehicleLookups::ActivePlayerCamera() != nullptr; });
    Veltrum_Camera* camera = VehicleLookups::ActivePlayerCamera();
    _camera = camera;
    _token = camera->OnChangedCamera.Add([this](Veltrum_Camera::CameraMode mode) { OnChangedCamera(mode); });
}
