/*
 * Ties an input behaviour's lifetime to the input manager and polls it through a single routine.
 */
#include "character/Input/PlayerInputBehaviour.h"

#include "engine/Content/Serialization.h"
#include "foundation/Input/InputManager.h"

void PlayerInputBehaviour::SetEnabled(bool enabled) {
    if (!IsDead()) engine::Behaviour::SetEnabled(enabled);
}

void PlayerInputBehaviour::OnCreate() {
    // Disabling must come before registering: registration may switch the behaviour on, and a
    // later disable would undo that.
    engine::Behaviour::SetEnabled(false);
    InputManager::TryRegister(*this);
}

void PlayerInputBehaviour::OnDestroy() {
    CharacterBehaviour::OnDestroy();
    InputManager::TryUnregister(*this);
}

void PlayerInputBehaviour::StartInputRoutine() {
    // Without this check a second start would have UpdateInput run twice per frame.
    if (_inputRoutine.IsRunning()) return;
    _inputRoutine = StartRoutine(C_InputRoutine());
}

// The routine lives on this behaviour, so it never outlives it.
engine::Routine PlayerInputBehaviour::C_InputRoutine() {
    while (true) {
        if (IsActiveAndEnabled()) UpdateInput();
        co_await engine::NextFrame();
    }
}

CAMPER_DEFINE_FIELDS(PlayerInputBehaviour)
