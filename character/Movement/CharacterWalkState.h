/*
 * Declares the walking state, which needs ground and headroom and restores the default capsule
 * height on entry.
 */
#pragma once

#include "character/Movement/CharacterGroundedState.h"

// Walking at full height.
class CharacterWalkState final : public CharacterGroundedState {
public:
    MovementStateType StateType() const override { return MovementStateType::Walk; }

    bool IsValid() override;
    void OnEnter(MovementStateType prevStateType) override;
    void UpdateLogic() override;
};
