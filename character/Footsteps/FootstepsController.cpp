/*
 * Links a character's steps and landings to the surface underfoot. The movement controller's step
 * event and the motor's fall event each lead to a ground probe, a spawned surface effect and an
 * EffectPlayed event. The surface found is remembered, and three modifiers lent to the movement
 * controller read it, so one step affects how the character moves until the next. The start
 * callback must run before the first enable, since it fetches the references and builds the
 * modifiers that enabling hands over.
 */
#include "character/Footsteps/FootstepsController.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Time.h"
#include "engine/Physics/Physics.h"
#include "foundation/Surfaces/SurfaceManager.h"

CAMPER_REGISTER_TYPE(FootstepsController)

void FootstepsController::OnBehaviourStart(ICharacter& character) {
    _movement = character.GetCC<IMovementControllerCC>();
    _motor = character.GetCC<IMotorCC>();
    // Each factor asks the surface at evaluation time, so a new surface counts from the next read on.
    _speedModifier = [this] { return _hasLastSurface && _lastSurface ? _lastSurface->VelocityModifier : 1.0f; };
    // Acceleration and deceleration share the surface's friction; with no surface the factor is 1,
    // which changes nothing.
    _accelerationModifier = [this] {
        return _hasLastSurface && _lastSurface ? _lastSurface->SurfaceFriction : 1.0f;
    };
    _decelerationModifier = [this] {
        return _hasLastSurface && _lastSurface ? _lastSurface->SurfaceFriction : 1.0f;
    };
}

void FootstepsController::OnBehaviourEnable(ICharacter&) {
    if (IMovementControllerCC* movement = _movement.Get()) {
        _stepToken = movement->StepCycleEnded.Add([this] { OnFootstep(); });
        movement->SpeedModifier().AddModifier(_speedModifier);
        movement->AccelerationModifier().AddModifier(_accelerationModifier);
        movement->DecelerationModifier().AddModifier(_decelerationModifier);
    }
    if (IMotorCC* motor = _motor.Get()) _fallToken = motor->FallImpact.Add([this](float v) { OnFallImpact(v); });
}

void FootstepsController::OnBehaviourDisable(ICharacter&) {
    if (IMovementControllerCC* movement = _movement.Get()) {
        movement->StepCycleEnded.Remove(_stepToken);
        movement->SpeedModifier().RemoveModifier(_speedModifier);
        movement->AccelerationModifier().RemoveModifier(_accelerationModifier);
        movement->DecelerationModifier().RemoveModifier(_decelerationModifier);
    }
    if (IMotorCC* motor = _motor.Get()) motor->FallImpact.Remove(_fallToken);
    _stepToken = _fallToken = 0;
}

bool FootstepsController::CheckGround(engine::RaycastHit& hit) const {
    const engine::Transform& transform = GetTransform();
    // With the defaults and an upright character, the ray runs from 0.3 above the feet down to
    // foot level. The sphere follows the same path only if the ray misses, and its radius lets it
    // touch ground up to 0.3 lower.
    const engine::Ray ray(transform.Position() + transform.Up() * PROBE_RAISE, engine::Vector3(0.0f, -1.0f, 0.0f));
    return engine::Physics::Raycast(ray, hit, _raycastDistance, GROUND_MASK, engine::QueryTriggerInteraction::Ignore) ||
           engine::Physics::SphereCast(ray, _raycastRadius, hit, _raycastDistance, GROUND_MASK,
                                       engine::QueryTriggerInteraction::Ignore);
}

void FootstepsController::OnFootstep() {
    const IMovementControllerCC* movement = _movement.Get();
    const IMotorCC* motor = _motor.Get();
    SurfaceManager* surfaces = SurfaceManager::Instance();
    if (!movement || !motor || !surfaces) return;
    const MovementStateType state = movement->ActiveState();
    engine::RaycastHit hit;
    if (!CheckGround(hit)) return;
    // Turning counts as speed too, so a step made while turning on the spot can be louder than the
    // quietest.
    const float speed = glm::length(motor->Velocity()) + motor->TurnSpeed();
    // With limits 1 and 7, a speed of 3.5 gives 0.5, and 10 is cut to 7 and gives 1.
    const float volume = std::clamp(speed, _minVolumeSpeed, _maxVolumeSpeed) / _maxVolumeSpeed;
    const SurfaceEffectType type = GetEffectType(state);
    // Stored before the event is raised, which reads it back; a null surface also resets the
    // movement factors to 1.
    SetLastSteppedSurface(surfaces->SpawnEffectFromHit(hit, type, volume, false));
    EffectPlayed.Raise(_lastSurface.Get(), type, volume);
}

void FootstepsController::OnFallImpact(float landingSpeed) {
    const float now = engine::Time::GameTime();
    if (std::abs(landingSpeed) <= _fallImpactThreshold || now <= _fallImpactTimer) return;
    // Set before the ground is probed, so a hard landing that finds no ground still starts the
    // cooldown. The timer begins at minus infinity, which lets the first landing through.
    _fallImpactTimer = now + FALL_IMPACT_COOLDOWN;
    SurfaceManager* surfaces = SurfaceManager::Instance();
    engine::RaycastHit hit;
    if (!surfaces || !CheckGround(hit)) return;
    // With thresholds 5 and 12 the divisor is 7: a landing at 5.6 plays at 0.8, and from 7 upwards
    // it is at full volume.
    const float volume =
        std::clamp(std::abs(landingSpeed) / (_maxFallImpactThreshold - _fallImpactThreshold), 0.0f, 1.0f);
    SetLastSteppedSurface(surfaces->SpawnEffectFromHit(hit, SurfaceEffectType::FallImpact, volume, false));
    EffectPlayed.Raise(_lastSurface.Get(), SurfaceEffectType::FallImpact, volume);
}

CAMPER_DEFINE_FIELDS(FootstepsController)
