#pragma once

#include "character/Movement/CharacterMovementState.h"
#include "engine/Content/FieldMacros.h"

// The states that move on the ground by the stick: walk, run and crouch. Each has its own speeds.
class CharacterGroundedState : public CharacterMovementState {
    CAMPER_FIELDS(CharacterGroundedState, CharacterMovementState, _stepLength, _forwardSpeed, _backSpeed, _sideSpeed)

public:
    float StepCycleLength() const override { return _stepLength; }
    bool ApplyGravity() const override { return false; }
    bool SnapToGround() const override { return true; }

    bool IsValid() override { return Motor().IsGrounded(); }
    // Eases the velocity towards the target of the input, scaled by the speed group and the slope.
    engine::Vector3 UpdateVelocity(const engine::Vector3& currentVelocity, float deltaTime) override;
    // Zero without input; else the direction times the forward, side or back speed (back wins).
    virtual engine::Vector3 GetTargetVelocity(const engine::Vector3& moveDirection,
                                              const engine::Vector3& currentVelocity) const;

protected:
    // The player's auto-run option; off while the input options are not loaded.
    static bool AutoRun();

    // Metres per step; 1.2 is an adult's walking stride.
    float _stepLength = 1.2f;
    // Units per second pushing the stick forward.
    float _forwardSpeed = 2.5f;
    // Units per second pulling the stick back.
    float _backSpeed = 2.5f;
    // Units per second pushing the stick sideways.
    float _sideSpeed = 2.5f;
};
