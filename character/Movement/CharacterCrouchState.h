#pragma once

#include "character/Movement/CharacterGroundedState.h"
#include "foundation/Audio/AudioData.h"

// Moving at the lowered crouch height; entering and leaving are spaced by a cooldown.
class CharacterCrouchState final : public CharacterGroundedState {
    CAMPER_FIELDS(CharacterCrouchState, CharacterGroundedState, _crouchHeight, _crouchCooldown, _crouchAudio,
                  _standUpAudio)

public:
    MovementStateType StateType() const override { return MovementStateType::Crouch; }

    bool IsValid() override;
    void OnEnter(MovementStateType prevStateType) override;
    void UpdateLogic() override;
    void OnExit() override;

private:
    // Capsule height while crouched, units; half a standing character of 2.
    float _crouchHeight = 1.0f;
    // Seconds between going down and standing up again (and back), so the key cannot flicker it.
    float _crouchCooldown = 0.3f;
    // Played at the torso on going down and on standing up.
    AudioData _crouchAudio = AudioData::Default;
    AudioData _standUpAudio = AudioData::Default;
    // Game time before which crouching cannot start again.
    float _crouchTimer = 0.0f;
};
