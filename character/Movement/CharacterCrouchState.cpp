/*
 * Lowers the capsule on entry, then decides when the character gets back up. One timer, stamped on
 * both entry and exit, spaces the two changes, so a new crouch has to wait out the cooldown that
 * the last exit started.
 */
#include "character/Movement/CharacterCrouchState.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "foundation/Audio/AudioDataExtensions.h"

CAMPER_REGISTER_TYPE(CharacterCrouchState)

bool CharacterCrouchState::IsValid() {
    return GameTime() > _crouchTimer && Motor().IsGrounded() && Motor().CanSetHeight(_crouchHeight);
}

void CharacterCrouchState::OnEnter(MovementStateType) {
    _crouchTimer = GameTime() + _crouchCooldown;
    Motor().SetHeight(_crouchHeight);
    AudioDataExtensions::Play(Character().AudioPlayer(), _crouchAudio, BodyPoint::Torso);
}

void CharacterCrouchState::UpdateLogic() {
    IMovementControllerCC& c = Controller();
    if (c.TrySetState(MovementStateType::Airborne)) return;
    IMovementInputProvider& input = Input();
    // The timer already holds one cooldown from entry, so standing up waits two: entering at 10.0
    // with 0.3 sets 10.3, and this passes only after 10.6.
    if (GameTime() <= _crouchTimer + _crouchCooldown) return;
    if (input.CrouchInput() && !input.JumpInput() && !input.RunInput()) return;
    input.UseCrouchInput();
    input.UseJumpInput();
    const engine::Vector3 simulated = Motor().SimulatedVelocity();
    c.TrySetState(glm::dot(simulated, simulated) > 0.1f ? MovementStateType::Walk : MovementStateType::Idle);
}

void CharacterCrouchState::OnExit() {
    _crouchTimer = GameTime() + _crouchCooldown;
    AudioDataExtensions::Play(Character().AudioPlayer(), _standUpAudio, BodyPoint::Torso);
}

CAMPER_DEFINE_FIELDS(CharacterCrouchState)
