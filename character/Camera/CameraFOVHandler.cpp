/*
 * Drives the camera's field of view and a shader-wide one for the view model, each from its own
 * tween. SetCameraFOV and SetViewModelFOV only retarget the tweens; a routine started in OnEnable
 * reads their current values every frame and writes them out. The camera's value is also scaled by
 * a smoothed factor from the motor's speed, height and ground contact. OnCreate must run before
 * the setters, which do nothing without a tween.
 */
#include "character/Camera/CameraFOVHandler.h"

#include <algorithm>
#include <cmath>

#include "character/Movement/IMotorCC.h"
#include "character/Tweens/Tweens.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Time.h"
#include "engine/Rendering/ShaderGlobals.h"
#include "foundation/Options/GraphicsOptions.h"

using Quintarel::GraphicsOptions;

CAMPER_REGISTER_TYPE(CameraFOVHandler)

namespace {

// Read before the option set's own start-up has run, too; a value that is no angle counts as the
// default.
float OptionFieldOfView() {
    const float fov = GraphicsOptions::Current().FieldOfView().Value();
    return std::isfinite(fov) && fov > 0.0f ? fov : GraphicsOptions::DEFAULT_FIELD_OF_VIEW;
}

// Retargets from where the tween stands now and plays it (a tween already playing runs on towards the
// new target with its timing restarted).
void Restart(ValueTween<float>& tween, float target, engine::Component* owner, float delay) {
    tween.SetTo(target);
    tween.Play(owner, delay);
}

}  // namespace

void CameraFOVHandler::OnCreate() {
    // The value sent with the event is ignored and the option read again, so that the check for
    // unusable angles applies here too.
    _optionToken = GraphicsOptions::Current().FieldOfView().Changed.Add(
        [this](const float&) { OnFieldOfViewChanged(OptionFieldOfView()); });
    _listeningToOption = true;

    const float fov = OptionFieldOfView();
    if (engine::Camera* camera = _camera.Get()) camera->SetFieldOfView(fov);
    // Start and target are equal, so the tween holds the option's angle until something retargets
    // it.
    _cameraFOVTween = Tweens::Get<float>(fov, fov, 1.0f);
    _cameraFOVTween->SetEase(_cameraEaseType);

    _viewModelFOVId = engine::ShaderGlobals::PropertyToID(_viewModelFOVProperty);
    engine::ShaderGlobals::SetFloat(_viewModelFOVEnabledProperty, 1.0f);
    _viewModelFOVTween = Tweens::Get<float>(_baseViewModelFOV, _baseViewModelFOV, 1.0f);
    _viewModelFOVTween->SetEase(_viewModelEaseType);
}

void CameraFOVHandler::OnBehaviourStart(ICharacter& character) {
    _motor = character.GetCC<IMotorCC>();
}

void CameraFOVHandler::OnEnable() {
    CharacterBehaviour::OnEnable();
    // Started once: a copy per enable would smooth the movement factor once more each time.
    if (!_updateRoutine.IsRunning()) _updateRoutine = StartRoutine(C_Update());
}

void CameraFOVHandler::OnDestroy() {
    CharacterBehaviour::OnDestroy();
    // The pointers are cleared after release, so later calls to the setters or the option callback
    // find no tween and return.
    if (_cameraFOVTween) Tweens::Release(_cameraFOVTween);
    if (_viewModelFOVTween) Tweens::Release(_viewModelFOVTween);
    _cameraFOVTween = _viewModelFOVTween = nullptr;
    engine::ShaderGlobals::SetFloat(_viewModelFOVEnabledProperty, 0.0f);
    if (_listeningToOption)
        if (GraphicsOptions* options = GraphicsOptions::Instance())
            options->FieldOfView().Changed.Remove(_optionToken);
    _listeningToOption = false;
}

void CameraFOVHandler::OnFieldOfViewChanged(float fov) {
    // Keeps the modifier last given to SetCameraFOV: at 0.5, changing the option from 90 to 80
    // moves the target from 45 to 40. The duration is whatever was set last.
    if (_cameraFOVTween) Restart(*_cameraFOVTween, _cameraFOVTweenMod * fov, this, 0.0f);
}

engine::Routine CameraFOVHandler::C_Update() {
    while (true) {
        UpdateFrame();
        co_await engine::NextFrame{};
    }
}

void CameraFOVHandler::UpdateFrame() {
    // Without a motor the factor eases back to 1 and leaves the tweened angle unscaled.
    float movement = 1.0f;
    if (const IMotorCC* motor = _motor.Get()) {
        const engine::Vector3 v = motor->Velocity();
        // Only horizontal speed counts, so falling or jumping does not feed the speed curve.
        movement = _speedFOVMultiplier.Evaluate(std::sqrt(v.x * v.x + v.z * v.z)) *
                   _heightFOVMultiplier.Evaluate(motor->Height());
        if (!motor->IsGrounded()) movement *= _airborneFOVMod;
    }
    // Closes a share of the gap each frame: at 0.02 seconds that is 6 percent, so from 1.0 towards
    // 1.1 it reaches 1.006. The clamp keeps frames longer than a third of a second from
    // overshooting.
    _cameraFOVMod += (movement - _cameraFOVMod) * std::clamp(engine::Time::DeltaTime() * 3.0f, 0.0f, 1.0f);
    if (engine::Camera* camera = _camera.Get(); camera && _cameraFOVTween)
        camera->SetFieldOfView(globalFOVMultiplier * _cameraFOVMod * _cameraFOVTween->CurrentValue());
    if (_viewModelFOVTween)
        engine::ShaderGlobals::SetFloat(_viewModelFOVId, _viewModelFOVTween->CurrentValue());
}

float CameraFOVHandler::CameraFOV() const {
    // This is the angle set on the camera, movement scaling included, not the tween's value.
    const engine::Camera* camera = _camera.Get();
    return camera ? camera->FieldOfView() : 0.0f;
}

float CameraFOVHandler::ViewModelFOV() const {
    return _viewModelFOVTween ? _viewModelFOVTween->CurrentValue() : 0.0f;
}

float CameraFOVHandler::ViewModelSize() const {
    // One axis is enough, as SetViewModelSize writes the same scale to all three.
    return GetTransform().LocalScale().x;
}

void CameraFOVHandler::SetViewModelSize(float size) {
    GetTransform().SetLocalScale({size, size, size});
}

void CameraFOVHandler::SetCameraFOV(float fovMod, float duration, float delay) {
    if (!_cameraFOVTween) return;
    // Remembered so that a later change of the option can be scaled the same way.
    _cameraFOVTweenMod = fovMod;
    _cameraFOVTween->SetDuration(duration);
    Restart(*_cameraFOVTween, OptionFieldOfView() * fovMod, this, delay);
}

void CameraFOVHandler::SetViewModelFOV(float fov, float duration, float delay) {
    if (!_viewModelFOVTween) return;
    _viewModelFOVTween->SetDuration(duration);
    // Unlike the camera's modifier, this is an absolute angle and does not depend on the option.
    Restart(*_viewModelFOVTween, fov, this, delay);
}

CAMPER_DEFINE_FIELDS(CameraFOVHandler)
