#include "character/Motion/BobMotion.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "character/Motion/AdjustSprings.h"
#include "character/Motion/MixerForceMotion.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Time.h"

CAMPER_REGISTER_TYPE(BobMotion)

namespace {

// Speeds below this (squared, m²/s²) and turns below this (degrees per frame) count as standing.
constexpr float MIN_SQR_SPEED = 0.1f;
constexpr float MIN_TURN_SPEED = 0.1f;
// Scales a step's position impulse, on top of the force motion's own factor.
constexpr float STEP_POSITION_FORCE_MOD = 0.05f;
// Per second by which a bob without data returns to rest: at once, in effect.
constexpr float RESET_SPEED_WITHOUT_DATA = 50.0f;

glm::vec3 MoveTowardsZero(const glm::vec3& v, float step) {
    const float length = glm::length(v);
    return length <= step ? glm::vec3(0) : v - v * (step / length);
}

}  // namespace

void BobMotion::OnBehaviourStart(ICharacter& character) {
    _motor = character.GetCC<IMotorCC>();
    _movement = character.GetCC<IMovementControllerCC>();
}

void BobMotion::OnBehaviourEnable(ICharacter& character) {
    if (IMovementControllerCC* movement = character.GetCC<IMovementControllerCC>())
        movement->StepCycleEnded.Add(this, &BobMotion::OnStepped);
}

void BobMotion::OnBehaviourDisable(ICharacter& character) {
    if (IMovementControllerCC* movement = character.GetCC<IMovementControllerCC>())
        movement->StepCycleEnded.Remove(this, &BobMotion::OnStepped);
}

void BobMotion::OnDataChanged(IBobMotionData* data) {
    AdjustSprings(*this, data);
}

bool BobMotion::CanBob() const {
    const IBobMotionData* data = Data();
    if (!data) return false;
    if (data->BobType() == BobMode::TimeBased) return true;
    const IMotorCC* motor = _motor.Get();
    if (!motor || !motor->IsGrounded()) return false;
    const glm::vec3 v = motor->Velocity();
    return glm::dot(v, v) > MIN_SQR_SPEED || motor->TurnSpeed() > MIN_TURN_SPEED;
}

float BobMotion::BobPhase(BobMode mode, float gameTime, float bobSpeed, float stepCycle, bool inversed) {
    switch (mode) {
        case BobMode::TimeBased: {
            // A huge speed from a file would make the phase infinite, and every target NaN for good.
            const float phase = gameTime * bobSpeed;
            return std::isfinite(phase) ? phase : 0.0f;
        }
        case BobMode::StepCycleBased:
            return stepCycle * std::numbers::pi_v<float> + (inversed ? 0.0f : std::numbers::pi_v<float>);
    }
    throw std::out_of_range("bob mode " + std::to_string(static_cast<int>(mode)) + " is no BobMode");
}

void BobMotion::UpdateMotion(float deltaTime) {
    const bool canBob = CanBob();
    // Both springs, not the rotation alone: a bob without rotation would otherwise keep its last
    // position swing for good once the character stops.
    if (!canBob && RotationSpring.IsIdle() && PositionSpring.IsIdle()) return;
    const IBobMotionData* data = Data();
    if (canBob) {
        const IMovementControllerCC* movement = _movement.Get();
        const float p = BobPhase(data->BobType(), engine::Time::GameTime(), data->BobSpeed(),
                                 movement ? movement->StepCycle() : 0.0f, _inversed);
        _bobParam = p;
        const glm::vec3 a = data->PositionAmplitude(), b = data->RotationAmplitude();
        const float d = _rotationDelay;
        _posBob = glm::vec3(a.x * std::cos(p), a.y * std::cos(2.0f * p), a.z * std::cos(p));
        _rotBob = glm::vec3(b.x * std::cos(2.0f * p + d), b.y * std::cos(p + d), b.z * std::cos(p + d));
    } else {
        const float step = (data ? _resetSpeed : RESET_SPEED_WITHOUT_DATA) * deltaTime;
        _bobParam = std::abs(_bobParam) <= step ? 0.0f : _bobParam - std::copysign(step, _bobParam);
        _posBob = MoveTowardsZero(_posBob, step);
        _rotBob = MoveTowardsZero(_rotBob, step);
    }
    SetTargetPosition(_posBob, POSITION_BOB_MOD);
    SetTargetRotation(_rotBob, ROTATION_BOB_MOD);
}

void BobMotion::OnStepped() {
    if (!CanBob()) return;
    if (AdditiveForceMotion* force = MixerForceMotion(*this, _additiveForce)) {
        // Turning on the spot steps without a footfall.
        const glm::vec3 velocity = _motor ? _motor->Velocity() : glm::vec3(0);
        const float v = glm::dot(velocity, velocity) < MIN_SQR_SPEED ? 0.0f : 1.0f;
        const IBobMotionData& data = *Data();
        force->AddPositionForce(data.PositionStepForce(), v * STEP_POSITION_FORCE_MOD * FinalMultiplier(),
                                SpringType::SlowSpring);
        force->AddRotationForce(data.RotationStepForce(), v * FinalMultiplier(), SpringType::SlowSpring);
    }
    _inversed = !_inversed;
}

CAMPER_DEFINE_FIELDS(BobMotion)
