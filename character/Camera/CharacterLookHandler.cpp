/*
 * Pulls look input through a callback once per late update, scales it by an eased sensitivity,
 * adds it to the stored view angles and writes those to the two pivots. The stored angles are the
 * master copy: levelling, loading and resetting change them, and the next update turns the pivots
 * to match. Additive input is laid on top when the pivots are written and never stored. The pivots
 * have to be assigned before start, which checks them once.
 */
#include "character/Camera/CharacterLookHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/Math/Quat.h"
#include "foundation/Options/GraphicsOptions.h"
#include "foundation/Options/InputOptions.h"

using engine::Vector2;

CAMPER_REGISTER_TYPE(CharacterLookHandler)
CAMPER_REGISTER_TYPE(CharacterLookHandler::LookHandlerSaveData)

void CharacterLookHandler::OnCreate() {
    // It runs only once a look input has been set.
    SetEnabled(false);
}

void CharacterLookHandler::SetPivots(engine::Transform* xTransform, engine::Transform* yTransform) {
    _xTransform = xTransform;
    _yTransform = yTransform;
}

void CharacterLookHandler::SetLookInput(LookHandlerInputDelegate input) {
    // Tested before the move, because a moved-from callback no longer tells whether one was given.
    SetEnabled(static_cast<bool>(input));
    _input = std::move(input);
}

float CharacterLookHandler::ClampAngle(float angle) const {
    return std::clamp(angle, _lookLimits.x, _lookLimits.y);
}

// A missing pivot returns before _hasPivots and _motor are set, so late updates do nothing and
// enabling finds no motor to subscribe to.
void CharacterLookHandler::OnBehaviourStart(ICharacter& character) {
    if (!_xTransform) {
        engine::Log::Error("Assign the X Transform in the inspector!", &GetSceneObject());
        return;
    }
    if (!_yTransform) {
        engine::Log::Error("Assign the Y Transform in the inspector!", &GetSceneObject());
        return;
    }
    _hasPivots = true;
    // Taken once, so a camera has to be set before start for its zoom to scale the sensitivity.
    _hasFOVCamera = static_cast<bool>(_camera);
    _motor = character.GetCC<IMotorCC>();
    // The view starts level, facing the way the character was placed (a saved view loaded before
    // start is kept), so a character placed turned is not swung back on its first frame.
    if (_viewAngles == Vector2(0.0f)) LevelViewToBody();
}

void CharacterLookHandler::OnBehaviourEnable(ICharacter&) {
    if (IMotorCC* motor = _motor.Get()) _teleportToken = motor->Teleported.Add([this] { LevelViewToBody(); });
}

void CharacterLookHandler::OnBehaviourDisable(ICharacter&) {
    if (IMotorCC* motor = _motor.Get()) motor->Teleported.Remove(_teleportToken);
    _teleportToken = 0;
}

// Level pitch, and the yaw wherever the body now faces.
void CharacterLookHandler::LevelViewToBody() {
    if (const engine::Transform* yaw = _yTransform.Get()) _viewAngles = Vector2(0.0f, yaw->LocalEulerAngles().y);
}

float CharacterLookHandler::OptionFieldOfView() {
    const float fov = GraphicsOptions::Current().FieldOfView();
    // The result is a divisor in OnLateUpdate. A zero or NaN would get into _sensitivity, which
    // eases from its own last value and so would not recover.
    return std::isfinite(fov) && fov > 0.0f ? fov : GraphicsOptions::DEFAULT_FIELD_OF_VIEW;
}

void CharacterLookHandler::OnLateUpdate() {
    // Without both pivots there is nothing to turn; start reported it.
    if (!_hasPivots || !_input) return;
    engine::Transform* xTransform = _xTransform.Get();
    engine::Transform* yTransform = _yTransform.Get();
    if (!xTransform || !yTransform) return;

    _lookInput = _input();
    const Vector2 additive = _additiveInput ? _additiveInput() : Vector2(0.0f);

    InputOptions& input = InputOptions::Current();
    const engine::Camera* camera = _camera.Get();
    // With the camera at 30 degrees and the option at 60 this is 0.5, so a sensitivity of 2 eases
    // towards 1. At that value and a dt of 0.02, one unit of input turns 0.02 * 1 * 200 = 4
    // degrees.
    const float zoom = _hasFOVCamera && camera ? camera->FieldOfView() / OptionFieldOfView() : 1.0f;
    const float target = input.MouseSensitivity().Value() * zoom;
    const float dt = engine::Time::DeltaTime();
    _sensitivity += std::clamp(dt * 10.0f, 0.0f, 1.0f) * (target - _sensitivity);
    const float step = dt * _sensitivity * INPUT_DELTA_MOD;

    const float pitchChange = _lookInput.x * step;
    // Positive pitch looks down, so upward input is subtracted unless the mouse is inverted.
    const float pitch = ClampAngle(input.InvertMouse().Value() ? _viewAngles.x + pitchChange
                                                               : _viewAngles.x - pitchChange);
    const float yaw = _viewAngles.y + _lookInput.y * step;
    // Measured after the clamp and before _viewAngles is overwritten: from -58, an upward change
    // of 4 stops at -60 and reports -2, not -4.
    _lookDelta = Vector2(pitch - _viewAngles.x, yaw - _viewAngles.y);
    _viewAngles = Vector2(pitch, yaw);

    yTransform->SetLocalRotation(engine::Quat::Euler(0.0f, yaw + additive.y, 0.0f));
    // Clamped a second time because the additive part can pass the limits: a pitch of -55 with -10
    // added shows -60, while ViewAngles still reports -55.
    xTransform->SetLocalRotation(engine::Quat::Euler(ClampAngle(pitch + additive.x), 0.0f, 0.0f));
}

void CharacterLookHandler::ResetView() {
    // The angles have to be cleared along with the pivots, or the next late update would turn the
    // pivots back to the old view.
    _viewAngles = _lookInput = _lookDelta = Vector2(0.0f);
    for (engine::Transform* pivot : {_yTransform.Get(), _xTransform.Get()}) {
        if (!pivot) continue;
        pivot->SetLocalPosition(engine::Vector3(0.0f));
        pivot->SetLocalRotation(engine::Quat::Identity());
    }
}

std::unique_ptr<engine::SaveRecord> CharacterLookHandler::SaveMembers() {
    auto data = std::make_unique<LookHandlerSaveData>();
    data->ViewAngles = _viewAngles;
    return data;
}

void CharacterLookHandler::LoadMembers(const engine::SaveRecord& record) {
    const auto* data = dynamic_cast<const LookHandlerSaveData*>(&record);
    if (!data) {
        engine::Log::Error("The look handler's saved record is not its own; the view is kept.", this);
        return;
    }
    if (!std::isfinite(data->ViewAngles.x) || !std::isfinite(data->ViewAngles.y)) {
        engine::Log::Warning("The saved view angles are not finite numbers; the view is kept.", this);
        return;
    }
    // The pitch is not checked against the limits here; the next late update clamps it.
    _viewAngles = data->ViewAngles;
}

CAMPER_DEFINE_FIELDS(CharacterLookHandler)
CAMPER_DEFINE_FIELDS(CharacterLookHandler::LookHandlerSaveData)
