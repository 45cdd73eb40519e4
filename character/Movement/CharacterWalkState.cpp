/*
 * Decides when walking may start and which state follows it. Each update tries idle, run, crouch,
 * airborne and jump in that order, and the first transition the controller accepts ends the
 * checks, so one update makes at most one change.
 */
#include "character/Movement/CharacterWalkState.h"

#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(CharacterWalkState)

bool CharacterWalkState::IsValid() {
    return Motor().IsGrounded() && Motor().CanSetHeight(Motor().DefaultHeight());
}

void CharacterWalkState::OnEnter(MovementStateType) { Motor().SetHeight(Motor().DefaultHeight()); }

void CharacterWalkState::UpdateLogic() {
    // Both limits below are squared lengths: 0.1 is a stick deflection of about 0.32, 0.01 a speed
    // of 0.1 units per second.
    const engine::Vector2 raw = Input().RawMovementInput();
    const engine::Vector3 simulated = Motor().SimulatedVelocity();
    // A blocked walk leaves itself as if the character had stopped.
    const bool moving = (glm::dot(raw, raw) >= 0.1f || glm::dot(simulated, simulated) >= 0.01f) && Enabled();
    IMovementControllerCC& c = Controller();
    if (!moving && c.TrySetState(MovementStateType::Idle)) return;
    if ((Input().RunInput() || AutoRun()) && c.TrySetState(MovementStateType::Run)) return;
    if (Input().CrouchInput() && c.TrySetState(MovementStateType::Crouch)) return;
    if (!Motor().IsGrounded() && c.TrySetState(MovementStateType::Airborne)) return;
    if (Input().JumpInput()) c.TrySetState(MovementStateType::Jump);
}
