/*
 * Polls the axes and keys into fields that the movement states read through the provider interface
 * and clear once they act on a request. Enabling or disabling the behaviour drops every pending
 * request, so none survives into the next period of control.
 */
#include "character/Movement/FPSMovementInput.h"

#include <glm/geometric.hpp>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Time.h"
#include "engine/Input/Input.h"

using engine::Input;

CAMPER_REGISTER_TYPE(FPSMovementInput)

engine::Vector3 FPSMovementInput::MovementInput() const {
    const engine::Vector3 local(_movementInputValue.x, 0.0f, _movementInputValue.y);
    const engine::Transform* root = _rootTransform.Get();
    const engine::Vector3 world = root ? root->TransformVector(local) : local;
    const float length = glm::length(world);
    // Only vectors longer than 1 are shortened: (1, 1) becomes about (0.71, 0.71), while a
    // half-pushed stick keeps its smaller length.
    return length > 1.0f ? world / length : world;
}

void FPSMovementInput::OnCreate() {
    PlayerInputBehaviour::OnCreate();
    _rootTransform = &GetTransform().Root();
}

void FPSMovementInput::OnEnable() {
    PlayerInputBehaviour::OnEnable();
    StartInputRoutine();
}

void FPSMovementInput::OnBehaviourEnable(ICharacter&) {
    ResetInputs();
}

void FPSMovementInput::OnBehaviourDisable(ICharacter&) {
    ResetInputs();
}

void FPSMovementInput::ResetInputs() {
    _jumpInput = false;
    _releaseJumpBtnTime = 0.0f;
    _crouchToggle = _crouchHold = _runToggle = _runHold = false;
    _movementInputValue = engine::Vector2(0.0f);
}

void FPSMovementInput::UpdateInput() {
    _moveInputCF = {Input::GetAxis(Input::HORIZONTAL), Input::GetAxis(Input::VERTICAL)};
    _movementInputValue = _moveInputCF;
    // Only the held keys are read here; a request latched through SetRunInput or SetCrouchInput stays.
    _runToggle = Input::GetKey(engine::Key::LeftShift);
    _crouchHold = Input::GetKey(engine::Key::C);
    const float time = engine::Time::GameTime();
    // A press at 10.00 s with a delay of 0.05 stays raised until the first update after 10.05, or
    // until a state consumes it; once consumed, the key is read again at once.
    if (time > _releaseJumpBtnTime || !_jumpInput) {
        _jumpInput = Input::GetKeyDown(engine::Key::Space);
        if (_jumpInput) _releaseJumpBtnTime = time + _jumpReleaseDelay;
    }
}

CAMPER_DEFINE_FIELDS(FPSMovementInput)
