#pragma once

#include "engine/Content/DesignerEvent.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Routines/Routine.h"
#include "vehicle/Camera/Veltrum_Camera.h"

// Tells the scene whether the vehicle camera looks from inside the cab or from outside.
class VehicleCameraHelper final : public engine::Behaviour {
    CAMPER_FIELDS(VehicleCameraHelper, engine::Behaviour, OnChangedCameraToInterior,
                  OnChangedCameraToExterior)

public:
    // Interior for the first-person mode, exterior for every other.
    void OnChangedCamera(Veltrum_Camera::CameraMode cameraMode);

    engine::DesignerEvent OnChangedCameraToInterior;
    engine::DesignerEvent OnChangedCameraToExterior;

    // Raised alongside the designer lists, for code that listens.
    engine::Event<bool> CameraChanged;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::Routine WatchCamera();

    engine::Ref<Veltrum_Camera> _camera;
    engine::EventToken _token = 0;
};
