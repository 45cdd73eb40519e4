/*
 * Places the view around a target car. Each update may step the mode on a key press, and each late
 * update reads the car's pose, offsets it by the mode and writes the result to this object's own
 * transform. The two share only the current mode, and without a target the view stays put.
 */
#include "vehicle/Camera/Veltrum_Camera.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Input/Input.h"
#include "engine/Math/Quat.h"
#include "vehicle/Controller/Veltrum_CarController.h"

CAMPER_REGISTER_TYPE(Veltrum_Camera)
CAMPER_DEFINE_FIELDS(Veltrum_Camera)

void Veltrum_Camera::SetTarget(Veltrum_CarController* car) {
    _target = car;
}

void Veltrum_Camera::SetCameraMode(CameraMode mode) {
    // Asking for the mode already on raises nothing, so listeners hear only real changes.
    if (mode == _cameraMode) return;
    _cameraMode = mode;
    OnChangedCamera.Raise(mode);
}

void Veltrum_Camera::ChangeCamera() {
    // From TOP, 5 + 1 = 6 and 6 % 6 gives TPS. This needs the modes numbered from 0 without gaps
    // and MODE_COUNT equal to their number.
    SetCameraMode(static_cast<CameraMode>((static_cast<int>(_cameraMode) + 1) % MODE_COUNT));
}

engine::Camera* Veltrum_Camera::actualCamera() const {
    if (!_actualCamera) _actualCamera = GetComponentInChildren<engine::Camera>(true);
    return _actualCamera.Get();
}

void Veltrum_Camera::OnUpdate() {
    // The keyboard's C and the touch rig's camera button feed the same key.
    if (engine::Input::GetKeyDown(engine::Key::C)) ChangeCamera();
}

void Veltrum_Camera::OnLateUpdate() {
    const Veltrum_CarController* car = _target.Get();
    if (!car) return;
    const engine::Transform& body = car->GetTransform();
    const engine::Vector3 forward = body.Forward();
    engine::Vector3 position = body.Position();
    engine::Quaternion rotation = body.Rotation();
    switch (_cameraMode) {
        case CameraMode::TPS:
        case CameraMode::CINEMATIC:
            // The height goes along the world's up, so a rolling car does not swing the view
            // sideways.
            position += -forward * TPSDistance + engine::Vector3(0, TPSHeight, 0);
            rotation = rotation * engine::Quat::Euler(TPSPitch, 0, 0);
            break;
        case CameraMode::FPS:
            position += body.Up() * 1.4f + forward * 0.4f;
            break;
        case CameraMode::WHEEL:
            position += body.Right() * 1.2f + body.Up() * 0.4f;
            break;
        case CameraMode::FIXED:
            return;  // stays where it was when the mode began
        case CameraMode::TOP:
            position += engine::Vector3(0, TOPHeight, 0);
            // Turned in the car's own frame, so the view from above follows the car's heading.
            rotation = rotation * engine::Quat::Euler(90, 0, 0);
            break;
    }
    GetTransform().SetPositionAndRotation(position, rotation);
}
