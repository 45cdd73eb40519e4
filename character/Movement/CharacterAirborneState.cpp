/*
 * Keeps the horizontal velocity of takeoff, adds smoothed steering and limits the sum, then looks
 * for a state to hand over to. OnEnter must run before UpdateVelocity, because it records the
 * takeoff velocity and the speed limit that the latter reads.
 */
#include "character/Movement/CharacterAirborneState.h"

#include <algorithm>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Math/Mathf.h"

CAMPER_REGISTER_TYPE(CharacterAirborneState)

void CharacterAirborneState::OnEnter(MovementStateType) {
    const engine::Vector3 h = Horizontal(Motor().SimulatedVelocity());
    // A takeoff at 7 keeps a limit of 7, while a standing jump gets the minimum of 5.
    _maxSpeed = std::max(_minAirborneControl, glm::length(h));
    _originalVelocity = h;
    _currentInput = engine::Vector3(0.0f);
}

engine::Vector3 CharacterAirborneState::UpdateVelocity(const engine::Vector3& currentVelocity, float deltaTime) {
    IMotorCC& motor = Motor();
    const engine::Vector3 target = Input().MovementInput() * _maxAirborneControl;
    // At rate 3 and a step of 0.02 s, 6% of the gap closes; the clamp stops a long frame from
    // overshooting.
    _currentInput += (target - _currentInput) * engine::Mathf::Clamp01(_airborneAcceleration * deltaTime);
    engine::Vector3 w = engine::Mathf::ClampMagnitude(_originalVelocity + _currentInput, _maxSpeed);

    // Limits the fall only; rising speed passes through.
    float vy = std::max(currentVelocity.y, -_maxFallingSpeed);
    // A head hit while rising bounces down at half the speed.
    if ((motor.CollisionFlags() & engine::CollisionFlags::Above) == engine::CollisionFlags::Above && vy > 0.1f)
        vy = -0.5f * vy;
    if (motor.IsGrounded()) w *= _landVelocityMod;
    return {w.x, vy, w.z};
}

void CharacterAirborneState::UpdateLogic() {
    IMovementControllerCC& c = Controller();
    IMovementInputProvider& input = Input();
    if (input.JumpInput() && c.TrySetState(MovementStateType::Jump)) return;
    if (Motor().IsGrounded()) {
        // The first state that accepts wins, so the order is the priority.
        if (input.RunInput() && c.TrySetState(MovementStateType::Run)) return;
        if (input.CrouchInput() && c.TrySetState(MovementStateType::Slide)) return;
        if (c.TrySetState(MovementStateType::Idle)) return;
        if (c.TrySetState(MovementStateType::Walk)) return;
    }
    const engine::Vector2 raw = input.RawMovementInput();
    if (glm::dot(raw, raw) < 0.01f) input.UseCrouchInput();
}

CAMPER_DEFINE_FIELDS(CharacterAirborneState)
