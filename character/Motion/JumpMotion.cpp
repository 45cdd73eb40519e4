/*
 * Plays the jump curves as targets for the motion's springs. While enabled it listens for the
 * character entering the Jump state; each entry rewinds the clock, flips the mirror sign and
 * samples the curves at once. The mixer's updates then advance the clock until the curves report
 * their end, when both targets return to zero and the springs settle.
 */
#include "character/Motion/JumpMotion.h"

#include "character/Motion/AdjustSprings.h"
#include "character/Motion/CurvesPlayback.h"
#include "character/Movement/IMovementControllerCC.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Time.h"

CAMPER_REGISTER_TYPE(JumpMotion)

void JumpMotion::OnBehaviourEnable(ICharacter& character) {
    IMovementControllerCC* movement = character.GetCC<IMovementControllerCC>();
    if (!movement) return;
    // Built once and kept, so OnBehaviourDisable can hand the same listener back for removal.
    if (!_jumpListener) _jumpListener = [this](MovementStateType state) { OnJump(state); };
    movement->AddStateTransitionListener(MovementStateType::Jump, _jumpListener,
                                         MovementStateTransitionType::Enter);
}

void JumpMotion::OnBehaviourDisable(ICharacter& character) {
    if (IMovementControllerCC* movement = character.GetCC<IMovementControllerCC>(); movement && _jumpListener)
        movement->RemoveStateTransitionListener(MovementStateType::Jump, _jumpListener,
                                                MovementStateTransitionType::Enter);
}

void JumpMotion::OnDataChanged(CurvesMotionData* data) {
    AdjustSprings(*this, data);
}

void JumpMotion::OnJump(MovementStateType) {
    _currentJumpTime = 0.0f;
    _playJumpAnim = true;
    // The sign starts at -1, so the first jump plays with 1, the second with -1 and so on.
    _randomFactor = _randomFactor > 0.0f ? -1.0f : 1.0f;
    UpdateMotion(engine::Time::DeltaTime());
}

void JumpMotion::UpdateMotion(float deltaTime) {
    const CurvesMotionData* data = Record();
    if (!data || !_playJumpAnim) return;
    const float f = _randomFactor;
    // Only position x and rotation y and z carry the sign: for -1 the scales are (-0.02, 0.02,
    // 0.02) and (5, -5, -5).
    const bool playing =
        PlayCurvesAt(*this, *data, _currentJumpTime, glm::vec3(f, 1.0f, 1.0f) * POSITION_FORCE_MOD,
                     glm::vec3(1.0f, f, f) * ROTATION_FORCE_MOD);
    _currentJumpTime += deltaTime;
    if (playing) return;
    // With the flag down, later updates return early, so the zero targets are set once per jump.
    _playJumpAnim = false;
    SetTargetPosition(glm::vec3(0));
    SetTargetRotation(glm::vec3(0));
}
