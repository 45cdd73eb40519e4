#pragma once

#include <limits>

#include "character/Character/ICharacter.h"
#include "character/Movement/ICharacterMovementState.h"
#include "character/Movement/IMotorCC.h"
#include "character/Movement/IMovementControllerCC.h"
#include "character/Movement/IMovementInputProvider.h"
#include "engine/Core/Ref.h"

// The base of the movement states: a scene component whose enabled flag is the state's, and which
// keeps the collaborators it was initialised with. Input() is never null: a state without input,
// or whose input went away, reads a still stick and no requests.
class CharacterMovementState : public SceneBehaviour, public ICharacterMovementState {
public:
    void InitializeState(IMovementControllerCC& controller, IMovementInputProvider* input, IMotorCC& motor,
                         ICharacter& character) final;
    bool IsInitialized() const { return _isInitialized; }

    bool IsValid() override { return true; }
    void OnEnter(MovementStateType /*prevStateType*/) override {}
    void OnExit() override {}

protected:
    virtual void OnStateInitialized() {}

    // Valid only once initialised.
    IMovementControllerCC& Controller() const { return *_controller.Get(); }
    IMovementInputProvider& Input() const;
    IMotorCC& Motor() const { return *_motor.Get(); }
    ICharacter& Character() const { return *_character.Get(); }

    // Horizontal part (x, z) of a vector.
    static engine::Vector3 Horizontal(const engine::Vector3& v) { return {v.x, 0.0f, v.z}; }
    static float GameTime();

private:
    bool _isInitialized = false;
    // Parts of the character, held by handle: a state is a component of its own and may outlive them.
    engine::Ref<IMovementControllerCC> _controller;
    engine::Ref<IMovementInputProvider> _input;
    engine::Ref<IMotorCC> _motor;
    engine::Ref<ICharacter> _character;
};
