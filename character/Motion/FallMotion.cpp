/*
 * Each update turns vertical speed into a position target on y and a rotation target on x, scaled
 * by the current record.
 */
#include "character/Motion/FallMotion.h"

#include <algorithm>

#include "character/Motion/AdjustSprings.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(FallMotion)

void FallMotion::OnBehaviourStart(ICharacter& character) {
    _motor = character.GetCC<IMotorCC>();
}

void FallMotion::OnDataChanged(SingleValueMotionData* data) {
    AdjustSprings(*this, data);
}

void FallMotion::UpdateMotion(float) {
    const SingleValueMotionData* data = Record();
    const IMotorCC* motor = _motor.Get();
    if (!data || !motor) return;
    // On the ground the targets keep following until both springs rest, so a landing settles. In
    // the air idle springs must not stop the update, or a fall could not begin.
    if (motor->IsGrounded() && PositionSpring.IsIdle() && RotationSpring.IsIdle()) return;
    const float y = std::max(motor->Velocity().y, -_fallSpeedLimit);
    SetTargetPosition(glm::vec3(0.0f, y * data->PositionValue(), 0.0f), POSITION_FORCE_MOD);
    SetTargetRotation(glm::vec3(y * data->RotationValue(), 0.0f, 0.0f), ROTATION_FORCE_MOD);
}

CAMPER_DEFINE_FIELDS(FallMotion)
