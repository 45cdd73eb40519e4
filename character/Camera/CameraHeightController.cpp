/*
 * Sets the camera root's world height each late update from two smoothed parts: a base height that
 * chases the motor's position, and a tween over the body's height. Start finds the motor and takes
 * the tween, enabling subscribes to height changes, and destruction gives the tween back. Without
 * a motor or a tween the camera is left where it is.
 */
#include "character/Camera/CameraHeightController.h"

#include <algorithm>

#include "character/Movement/IMotorCC.h"
#include "character/Tweens/Tweens.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Time.h"

CAMPER_REGISTER_TYPE(CameraHeightController)

namespace {
// While airborne the camera follows the body almost rigidly.
constexpr float AIRBORNE_LERP_SPEED = 100.0f;
}  // namespace

float CameraHeightController::HeightTweenValue() const {
    return _tween ? _tween->CurrentValue() : _eyeHeight;
}

float CameraHeightController::BaseHeight() const {
    const IMotorCC* motor = _motor.Get();
    if (!motor) return _lastYPosition;
    // OnLateUpdate adds the tween and takes one eye height off again. With eye height 1.7, default
    // height 1.8 and the body at y 0 this gives 1.6, and a tween at 1.8 puts the camera at 1.6 +
    // 1.8 - 1.7 = 1.7.
    return motor->GetTransform().Position().y - motor->DefaultHeight() + 2.0f * _eyeHeight;
}

void CameraHeightController::OnBehaviourStart(ICharacter& character) {
    IMotorCC* motor = character.GetCC<IMotorCC>();
    _motor = motor;
    GetTransform().SetLocalPosition({0.0f, _eyeHeight, 0.0f});
    // From the body's own height, so the camera stands at eye height before the first change of height.
    const float height = motor ? motor->Height() : _eyeHeight;
    _tween = Tweens::Get<float>(height, height, _heightChangeDuration);
    _tween->SetEase(_heightChangeEase);
    _lastYPosition = BaseHeight();
}

void CameraHeightController::OnBehaviourEnable(ICharacter&) {
    IMotorCC* motor = _motor.Get();
    // A non-zero token means it is already subscribed, so a repeated enable adds no second
    // handler.
    if (!motor || _heightToken) return;
    _heightToken = motor->HeightChanged.Add([this](float height) { SetHeight(height); });
}

void CameraHeightController::OnBehaviourDisable(ICharacter&) {
    if (IMotorCC* motor = _motor.Get()) motor->HeightChanged.Remove(_heightToken);
    _heightToken = 0;
}

void CameraHeightController::OnBehaviourDestroy(ICharacter&) {
    if (_tween) Tweens::Release(_tween);
    _tween = nullptr;
}

void CameraHeightController::SetHeight(float height) {
    if (!_tween) return;
    _tween->SetTo(height);
    _tween->Play(this);
}

void CameraHeightController::OnLateUpdate() {
    const IMotorCC* motor = _motor.Get();
    if (!motor || !_tween) return;
    const float dt = engine::Time::DeltaTime();
    const float target = motor->IsGrounded() ? _yLerpSpeed : AIRBORNE_LERP_SPEED;
    _lerpSpeed += (target - _lerpSpeed) * std::clamp(dt * 10.0f, 0.0f, 1.0f);
    // At a dt of 0.02 the grounded speed of 20 closes 0.4 of the gap, while the airborne 100
    // closes all of it; the clamp stops long frames from overshooting.
    _lastYPosition += (BaseHeight() - _lastYPosition) * std::clamp(dt * _lerpSpeed, 0.0f, 1.0f);
    engine::Transform& root = GetTransform();
    const engine::Vector3 position = root.Position();
    root.SetPosition({position.x, _lastYPosition + (_tween->CurrentValue() - _eyeHeight), position.z});
}

CAMPER_DEFINE_FIELDS(CameraHeightController)
