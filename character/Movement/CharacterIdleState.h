/*
 * Declares the standing state: gravity stays off and ground snapping on, and the step length is
 * zero because no distance is walked.
 */
#pragma once

#include "character/Movement/CharacterMovementState.h"

// Standing still at full height.
class CharacterIdleState final : public CharacterMovementState {
public:
    MovementStateType StateType() const override { return MovementStateType::Idle; }
    float StepCycleLength() const override { return 0.0f; }
    bool ApplyGravity() const override { return false; }
    bool SnapToGround() const override { return true; }

    bool IsValid() override;
    void OnEnter(MovementStateType prevStateType) override;
    void UpdateLogic() override;
    engine::Vector3 UpdateVelocity(const engine::Vector3& currentVelocity, float deltaTime) override;
};
