/*
 * Turns the motor's velocity into sway targets for the position and rotation springs.
 */
#include "character/Motion/StrafeMotion.h"

#include <cmath>

#include "character/Motion/AdjustSprings.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/SceneObject.h"

CAMPER_REGISTER_TYPE(StrafeMotion)

void StrafeMotion::OnBehaviourStart(ICharacter& character) {
    _motor = character.GetCC<IMotorCC>();
}

void StrafeMotion::OnDataChanged(SwayMotionData* data) {
    AdjustSprings(*this, data);
}

void StrafeMotion::UpdateMotion(float) {
    const SwayMotionData* data = Record();
    const IMotorCC* motor = _motor.Get();
    if (!data || !motor) return;
    const glm::vec3 velocity = motor->Velocity();
    // Skips only when both springs are idle and the speed is below 0.00001; a spring still moving
    // keeps getting targets as the character stops.
    if (PositionSpring.IsIdle() && RotationSpring.IsIdle() && glm::dot(velocity, velocity) < 1e-10f) return;
    const glm::vec3 local = data->LimitSway(GetTransform().InverseTransformDirection(velocity));
    const glm::vec3 p = data->PositionSway(), r = data->RotationSway();
    // The absolute value dips the view the same way for both sides: x of 2 or -2 with a y sway of
    // 0.5 gives -1.
    SetTargetPosition(glm::vec3(local.x * p.x, -std::abs(local.x * p.y), -p.z * local.z), POSITION_FORCE_MOD);
    SetTargetRotation(glm::vec3(local.z * r.x, -local.x * r.y, local.x * r.z));
}
