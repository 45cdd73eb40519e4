#pragma once

#include "character/Movement/CharacterGroundedState.h"

// Running forward at full height, once the character already moves fast enough.
class CharacterRunState final : public CharacterGroundedState {
    CAMPER_FIELDS(CharacterRunState, CharacterGroundedState, _minRunSpeed)

public:
    MovementStateType StateType() const override { return MovementStateType::Run; }

    bool IsValid() override;
    void OnEnter(MovementStateType prevStateType) override;
    void UpdateLogic() override;

private:
    // Horizontal units per second the character must already move at to start running; with the
    // default walking speed of 2.5 a run never starts, so the player template raises the speeds.
    float _minRunSpeed = 3.0f;
};
