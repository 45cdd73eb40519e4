#pragma once

#include "character/Input/PlayerInputBehaviour.h"
#include "character/Movement/IMovementInputProvider.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Transform.h"
#include "engine/Math/Types.h"

// The player's movement input as the movement states read it: the "Horizontal" and "Vertical" axes, run
// while Left Shift is held, crouch while C is held, jump when Space goes down. Run and crouch may also be
// latched by writing them (on-screen buttons); a latched request stays until a state consumes it.
class FPSMovementInput final : public PlayerInputBehaviour, public IMovementInputProvider {
    CAMPER_FIELDS(FPSMovementInput, PlayerInputBehaviour, _jumpReleaseDelay)

public:
    engine::Vector2 RawMovementInput() const override { return _movementInputValue; }
    // The axes turned (and scaled) by the character's root, at most length 1.
    engine::Vector3 MovementInput() const override;
    bool RunInput() const override { return _runHold || _runToggle; }
    void SetRunInput(bool value) { _runHold = _runToggle = value; }
    bool CrouchInput() const override { return _crouchHold || _crouchToggle; }
    void SetCrouchInput(bool value) { _crouchHold = _crouchToggle = value; }
    bool JumpInput() const override { return _jumpInput; }
    void SetJumpInput(bool value) { _jumpInput = value; }
    void UseCrouchInput() override { _crouchToggle = _crouchHold = false; }
    void UseRunInput() override { _runToggle = _runHold = false; }
    void UseJumpInput() override { _jumpInput = false; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnBehaviourEnable(ICharacter& character) override;
    void OnBehaviourDisable(ICharacter& character) override;
    void UpdateInput() override;

private:
    void ResetInputs();

    bool _jumpInput = false;
    // Seconds a jump press stays requested at least; 0.05 lets a state that checks in the next frame
    // still see it.
    float _jumpReleaseDelay = 0.05f;
    engine::Ref<engine::Transform> _rootTransform;
    engine::Vector2 _movementInputValue{0.0f};
    // Game time in seconds until which a raised jump request is held.
    float _releaseJumpBtnTime = 0.0f;
    bool _crouchToggle = false;
    bool _crouchHold = false;
    bool _runToggle = false;
    bool _runHold = false;
    engine::Vector2 _moveInputCF{0.0f};
};
