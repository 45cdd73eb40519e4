/*
 * Drives the position and rotation springs from the look pitch, and back to zero once the pitch is
 * no longer steep.
 */
#include "character/Motion/ViewOffsetMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(ViewOffsetMotion)

namespace {
constexpr float POSITION_MOD = 0.01f;
}  // namespace

void ViewOffsetMotion::OnBehaviourStart(ICharacter& character) {
    _lookHandler = character.GetCC<ILookHandlerCC>();
}

void ViewOffsetMotion::UpdateMotion(float) {
    const ILookHandlerCC* look = _lookHandler.Get();
    // Without a look handler the pitch counts as level, so any offset is released.
    const float pitch = look ? look->ViewAngles().x : 0.0f;
    if (pitch > MIN_PITCH) {
        // Pitch 30 gives 0, 50 gives 0.5 and 70 gives 1; beyond that it goes on growing, to 1.5 at
        // 90.
        const float f = 1.0f - std::min(70.0f - std::abs(pitch), 70.0f) / 40.0f;
        SetTargetPosition(_positionOffset * f, POSITION_MOD);
        SetTargetRotation(_rotationOffset * f);
        return;
    }
    if (PositionSpring.IsIdle() && RotationSpring.IsIdle()) return;
    SetTargetPosition(glm::vec3(0));
    SetTargetRotation(glm::vec3(0));
}

CAMPER_DEFINE_FIELDS(ViewOffsetMotion)
