/*
 * Stores the collaborators of a movement state once and supplies a neutral input when there is
 * none.
 */
#include "character/Movement/CharacterMovementState.h"

#include "engine/Core/Time.h"

namespace {

// Stands in for a missing movement input: nothing pressed, nothing to consume.
class NoMovementInput final : public IMovementInputProvider {
public:
    engine::Vector2 RawMovementInput() const override { return engine::Vector2(0.0f); }
    engine::Vector3 MovementInput() const override { return engine::Vector3(0.0f); }
    bool RunInput() const override { return false; }
    bool CrouchInput() const override { return false; }
    bool JumpInput() const override { return false; }
    void UseCrouchInput() override {}
    void UseRunInput() override {}
    void UseJumpInput() override {}
};

// One instance serves every state because it holds no data.
NoMovementInput s_NoInput;

}  // namespace

void CharacterMovementState::InitializeState(IMovementControllerCC& controller, IMovementInputProvider* input,
                                             IMotorCC& motor, ICharacter& character) {
    // A repeated call changes nothing: the first collaborators stay and the hook does not run
    // twice.
    if (_isInitialized) return;
    _controller = &controller;
    _input = input;
    _motor = &motor;
    _character = &character;
    // Set before the hook, after all handles, so overrides of OnStateInitialized can already use
    // Motor() and the other accessors.
    _isInitialized = true;
    OnStateInitialized();
}

IMovementInputProvider& CharacterMovementState::Input() const {
    // Looked up on every call, since the input may go away while the state lives on.
    IMovementInputProvider* input = _input.Get();
    return input ? *input : s_NoInput;
}

float CharacterMovementState::GameTime() { return engine::Time::GameTime(); }
