#pragma once

#include "character/Motion/GeneralDataMotion.h"
#include "character/Movement/MovementCallback.h"

// The kick of a jump, played from the jump's curves each time the character enters the jump state.
// Successive jumps mirror the curves' sideways parts.
class JumpMotion final : public GeneralDataMotion<CurvesMotionData, &GeneralMotionData::Jump> {
public:
    static constexpr float POSITION_FORCE_MOD = 0.02f;
    static constexpr float ROTATION_FORCE_MOD = 5.0f;

    void UpdateMotion(float deltaTime) override;

    bool IsPlaying() const { return _playJumpAnim; }
    // +1 or -1 for the jump playing: the sign of its sideways parts.
    float RandomFactor() const { return _randomFactor; }

protected:
    void OnBehaviourEnable(ICharacter& character) override;
    void OnBehaviourDisable(ICharacter& character) override;
    void OnDataChanged(CurvesMotionData* data) override;

private:
    void OnJump(MovementStateType state);

    float _currentJumpTime = 0.0f;
    bool _playJumpAnim = false;
    float _randomFactor = -1.0f;
    MovementStateCallback _jumpListener;
};
