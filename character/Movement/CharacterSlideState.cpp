/*
 * Carries the character along the direction it had on entry, with a push that follows a curve over
 * time. Entry fixes the direction, start time and strength; each velocity update then adds
 * steering, slope and contact effects, while UpdateLogic watches for the end of the slide.
 */
#include "character/Movement/CharacterSlideState.h"

#include <algorithm>
#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Transform.h"
#include "engine/Math/Mathf.h"

CAMPER_REGISTER_TYPE(CharacterSlideState)

void CharacterSlideState::OnStateInitialized() {
    _initialSlideImpulseMod = 0.0f;
    _slideStartTime = 0.0f;
    _slideDirection = engine::Vector3(0.0f);
}

bool CharacterSlideState::IsValid() {
    return glm::length(Horizontal(Motor().Velocity())) > _minSlideSpeed && Motor().IsGrounded() &&
           Motor().CanSetHeight(_slideHeight);
}

void CharacterSlideState::OnEnter(MovementStateType prevStateType) {
    // Clamped, not normalised: entering below 1 unit per second gives a proportionally weaker
    // push.
    _slideDirection = engine::Mathf::ClampMagnitude(Motor().SimulatedVelocity(), 1.0f);
    _slideStartTime = GameTime();
    Motor().SetHeight(_slideHeight);
    _initialSlideImpulseMod = _slideEnterSpeed.Evaluate(glm::length(Motor().Velocity())) * _slideImpulse;
    // Landing into a slide carries less of the fall than a run does.
    if (prevStateType == MovementStateType::Airborne) _initialSlideImpulseMod *= 0.33f;
    _jumpInputPressed = false;
    Input().UseRunInput();
    // The id is kept because OnExit needs it to stop the loop.
    _slideAudioLoopId = Character().AudioPlayer().StartLoop(_slideAudio.Clip(), BodyPoint::Feet, _slideAudio.Volume(),
                                                            1.0f, _slideAudioDuration);
}

void CharacterSlideState::OnExit() { Character().AudioPlayer().StopLoop(_slideAudioLoopId); }

engine::Vector3 CharacterSlideState::UpdateVelocity(const engine::Vector3& currentVelocity, float deltaTime) {
    IMotorCC& motor = Motor();
    IMovementInputProvider& input = Input();
    engine::Vector3 v = currentVelocity;

    engine::Vector3 dir = _slideDirection * _slideSpeed.Evaluate(GameTime() - _slideStartTime) * _initialSlideImpulseMod;
    const engine::Vector2 raw = input.RawMovementInput();
    if (std::abs(raw.x) > 0.01f)
        dir += engine::Mathf::ClampMagnitude(motor.GetTransform().TransformVector({raw.x, 0.0f, 0.0f}), 1.0f);

    // Capping at the length of dir lets the stick bend or weaken the slide but never speed it up.
    const engine::Vector3 w =
        engine::Mathf::ClampMagnitude(dir + input.MovementInput() * _inputFactor, glm::length(dir));

    const float angle = motor.GroundSurfaceAngle();
    const engine::Vector3 normal = motor.GroundNormal();
    // A positive dot product means moving away from the surface, that is downhill. The slope limit
    // check keeps the division below from dividing by zero.
    if (angle > 3.0f && glm::dot(normal, motor.SimulatedVelocity()) > 0.0f && motor.SlopeLimit() > 0.0f) {
        // The steepness ratio stops growing at the slope limit. At 20 degrees with a limit of 45,
        // a factor of 1 and a 0.02 s frame, k is about 0.089.
        const float k = std::min(angle, motor.SlopeLimit()) / motor.SlopeLimit() * _slopeFactor * deltaTime * 10.0f;
        v.x += normal.x * k;
        v.z += normal.z * k;
    }

    float s = Controller().SpeedModifier().EvaluateValue() * motor.GetSlopeSpeedMultiplier();
    // Touching something at the sides halves the target speed.
    if ((motor.CollisionFlags() & engine::CollisionFlags::Sides) == engine::CollisionFlags::Sides) s *= 0.5f;

    MovementModifierGroup& group =
        glm::dot(w, w) > 0.1f ? Controller().AccelerationModifier() : Controller().DecelerationModifier();
    const float h = engine::Mathf::Clamp01(group.EvaluateValue() * _slideAcceleration * deltaTime);
    // Blends from v, which already includes the slope push, so that push is partly eased away in
    // the same frame.
    return v + (w * s - v) * h;
}

void CharacterSlideState::UpdateLogic() {
    IMovementControllerCC& c = Controller();
    IMovementInputProvider& input = Input();
    if (!Motor().IsGrounded() && c.TrySetState(MovementStateType::Airborne)) return;
    const engine::Vector3 velocity = Motor().Velocity();
    if (glm::length(velocity) < _slideStopSpeed) {
        if (input.RunInput() && c.TrySetState(MovementStateType::Run)) return;
        const engine::Vector2 raw = input.RawMovementInput();
        // Below the stop speed, crouching still waits until the speed is under about 1.4 or the
        // stick is pushed.
        if ((glm::dot(velocity, velocity) < 2.0f || glm::dot(raw, raw) > 0.1f) &&
            c.TrySetState(MovementStateType::Crouch))
            return;
    }
    // Remembers a press made in the first 0.2 s, so the jump is tried once that time has passed.
    if (input.JumpInput()) _jumpInputPressed = true;
    if (_jumpInputPressed && GameTime() - _slideStartTime > 0.2f) c.TrySetState(MovementStateType::Jump);
}

CAMPER_DEFINE_FIELDS(CharacterSlideState)
