/*
 * Keeps the character running while the stick points mainly forward and the body really moves fast
 * enough, and picks the state that follows.
 */
#include "character/Movement/CharacterRunState.h"

#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(CharacterRunState)

bool CharacterRunState::IsValid() {
    const engine::Vector2 raw = Input().RawMovementInput();
    // Backward or almost fully sideways input rules out running.
    if (std::abs(raw.x) > 0.9f || raw.y < 0.0f || raw == engine::Vector2(0.0f)) return false;
    return glm::dot(raw, raw) > 0.1f && glm::length(Horizontal(Motor().Velocity())) > _minRunSpeed &&
           Motor().CanSetHeight(Motor().DefaultHeight()) && Motor().IsGrounded();
}

void CharacterRunState::OnEnter(MovementStateType) {
    Motor().SetHeight(Motor().DefaultHeight());
    Input().UseCrouchInput();
}

void CharacterRunState::UpdateLogic() {
    IMovementControllerCC& c = Controller();
    // Disabling the state while it is active sends the character to Walk, or to Idle if Walk is
    // refused.
    if (!Enabled()) {
        if (c.TrySetState(MovementStateType::Walk)) return;
        c.TrySetState(MovementStateType::Idle);
        return;
    }
    if (c.TrySetState(MovementStateType::Airborne)) return;
    // The entry test doubles as the test for staying, so dropping to _minRunSpeed, for instance
    // against a wall, ends the run.
    if ((!(Input().RunInput() || AutoRun()) || !IsValid()) && c.TrySetState(MovementStateType::Walk)) return;
    // Slide is tried first; Crouch is the fallback when it is refused.
    if (Input().CrouchInput() && c.TrySetState(MovementStateType::Slide)) return;
    if (Input().CrouchInput() && c.TrySetState(MovementStateType::Crouch)) return;
    if (Input().JumpInput()) c.TrySetState(MovementStateType::Jump);
}

CAMPER_DEFINE_FIELDS(CharacterRunState)
