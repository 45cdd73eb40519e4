/*
 * Holds the character at default height while it is almost still, and hands over once the stick, a
 * request or real movement calls for another state.
 */
#include "character/Movement/CharacterIdleState.h"

#include "engine/Content/TypeRegistry.h"
#include "engine/Math/Mathf.h"

CAMPER_REGISTER_TYPE(CharacterIdleState)

bool CharacterIdleState::IsValid() {
    const engine::Vector3 h = Horizontal(Motor().Velocity());
    // Squared length, so the limit is 0.1 units per second; UpdateLogic uses the same limit to
    // leave.
    return glm::dot(h, h) < 0.01f && Motor().CanSetHeight(Motor().DefaultHeight());
}

void CharacterIdleState::OnEnter(MovementStateType) {
    Input().UseRunInput();
    Motor().SetHeight(Motor().DefaultHeight());
}

void CharacterIdleState::UpdateLogic() {
    const engine::Vector2 raw = Input().RawMovementInput();
    const engine::Vector3 h = Horizontal(Motor().Velocity());
    IMovementControllerCC& c = Controller();
    // A refused Walk falls through to the jump, crouch and airborne checks below.
    if ((glm::dot(raw, raw) > 0.1f || glm::dot(h, h) > 0.01f) && c.TrySetState(MovementStateType::Walk)) return;
    if (Input().JumpInput() && c.TrySetState(MovementStateType::Jump)) return;
    if (Input().CrouchInput() && c.TrySetState(MovementStateType::Crouch)) return;
    if (!Motor().IsGrounded()) c.TrySetState(MovementStateType::Airborne);
}

engine::Vector3 CharacterIdleState::UpdateVelocity(const engine::Vector3& currentVelocity, float deltaTime) {
    // Sheds at most 1 unit per second of speed each second.
    return engine::Mathf::MoveTowards(currentVelocity, engine::Vector3(0.0f), deltaTime);
}
