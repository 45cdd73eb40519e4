/*
 * Turns the current look input into sway targets: the data limits the input and scales it per
 * axis, and the springs supply the lag. Without data or a look handler the last targets stay.
 */
#include "character/Motion/LookMotion.h"

#include "character/Motion/AdjustSprings.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(LookMotion)

void LookMotion::OnBehaviourStart(ICharacter& character) {
    _lookHandler = character.GetCC<ILookHandlerCC>();
}

void LookMotion::OnDataChanged(SwayMotionData* data) {
    AdjustSprings(*this, data);
}

void LookMotion::UpdateMotion(float) {
    const SwayMotionData* data = Record();
    const ILookHandlerCC* look = _lookHandler.Get();
    if (!data || !look) return;
    // x is the pitch, y the yaw.
    const glm::vec2 input = data->LimitSway(glm::vec2(look->LookInput()));
    const glm::vec3 p = data->PositionSway(), r = data->RotationSway();
    // Input (2, 3) with a position sway of 1 gives (3, -2, 0) * 0.02 = (0.06, -0.04, 0).
    SetTargetPosition(glm::vec3(input.y * p.x, input.x * p.y * -1.0f, 0.0f), POSITION_FORCE_MOD);
    SetTargetRotation(glm::vec3(input.x * r.x, -r.y * input.y, -r.z * input.y));
}
