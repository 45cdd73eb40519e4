#pragma once

#include "character/Movement/CharacterMovementState.h"
#include "engine/Content/FieldMacros.h"

// In the air: the speed taken off with is kept, the stick steers a little, gravity pulls.
class CharacterAirborneState final : public CharacterMovementState {
    CAMPER_FIELDS(CharacterAirborneState, CharacterMovementState, _maxFallingSpeed, _minAirborneControl,
                  _maxAirborneControl, _airborneAcceleration, _landVelocityMod)

public:
    MovementStateType StateType() const override { return MovementStateType::Airborne; }
    float StepCycleLength() const override { return 1.0f; }
    bool ApplyGravity() const override { return true; }
    bool SnapToGround() const override { return false; }

    bool IsValid() override { return !Motor().IsGrounded(); }
    void OnEnter(MovementStateType prevStateType) override;
    void UpdateLogic() override;
    engine::Vector3 UpdateVelocity(const engine::Vector3& currentVelocity, float deltaTime) override;

private:
    // Fastest fall, units per second.
    float _maxFallingSpeed = 50.0f;
    // Horizontal speed the air control may always reach, even from a standing jump.
    float _minAirborneControl = 5.0f;
    // Horizontal units per second the stick adds in the air at full tilt.
    float _maxAirborneControl = 5.0f;
    // How fast the stick's push follows the stick, per second.
    float _airborneAcceleration = 3.0f;
    // Horizontal velocity kept on the frame of landing.
    float _landVelocityMod = 0.8f;

    engine::Vector3 _originalVelocity{0.0f};
    engine::Vector3 _currentInput{0.0f};
    float _maxSpeed = 0.0f;
};
