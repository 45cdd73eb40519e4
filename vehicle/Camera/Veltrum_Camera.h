#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "engine/Rendering/Camera.h"

class Veltrum_CarController;

// The camera that follows the player's car, in one of six ways; the change-camera key (C, which the
// touch rig's camera button also presses) moves on to the next.
class Veltrum_Camera final : public engine::Behaviour {
    CAMPER_FIELDS(Veltrum_Camera, engine::Behaviour, TPSDistance, TPSHeight, TPSPitch, TOPHeight)

public:
    enum class CameraMode { TPS = 0, FPS = 1, WHEEL = 2, FIXED = 3, CINEMATIC = 4, TOP = 5 };
    static constexpr int MODE_COUNT = 6;

    void SetTarget(Veltrum_CarController* car);
    Veltrum_CarController* Target() const { return _target.Get(); }
    CameraMode cameraMode() const { return _cameraMode; }
    void SetCameraMode(CameraMode mode);
    // The next mode, from the last back to the first.
    void ChangeCamera();
    // The camera that draws the view, found among this object's own on first use.
    engine::Camera* actualCamera() const;

    // Raised with the new mode.
    engine::Event<CameraMode> OnChangedCamera;

protected:
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    // Metres behind and above the car in the third-person view, and its downward look in degrees.
    float TPSDistance = 7.0f;
    float TPSHeight = 2.5f;
    float TPSPitch = 10.0f;
    // Metres above the car in the top view.
    float TOPHeight = 25.0f;

    engine::Ref<Veltrum_CarController> _target;
    CameraMode _cameraMode = CameraMode::TPS;
    mutable engine::Ref<engine::Camera> _actualCamera;
};
