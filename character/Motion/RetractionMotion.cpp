/*
 * Compares the distance to the closest object with the reach in the data and scales the position
 * and rotation offsets by how far the object has come inside it. The springs then carry the hands
 * to that target.
 */
#include "character/Motion/RetractionMotion.h"

#include "character/Character/IWieldableRetractionHandlerCC.h"
#include "character/Motion/AdjustSprings.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(RetractionMotion)

void RetractionMotion::OnBehaviourStart(ICharacter& character) {
    _retractionHandler = &IWieldableRetractionHandlerCC::Of(character);
    // Null when the handler is no engine::Object; UpdateMotion then ignores the handler
    // altogether.
    _handlerObject = dynamic_cast<engine::Object*>(_retractionHandler);
    // The mixer's weight must not soften how far the hands keep out of a wall.
    SetIgnoreParentMultiplier(true);
    SetMultiplier(1.0f);
}

void RetractionMotion::OnDataChanged(RetractionMotionData* data) {
    AdjustSprings(*this, data);
}

void RetractionMotion::UpdateMotion(float) {
    const RetractionMotionData* data = Data();
    // A handler destroyed with its object reads as nothing in the way.
    const IWieldableRetractionHandlerCC* handler = _handlerObject ? _retractionHandler : nullptr;
    const float distance = handler ? handler->ClosestObjectDistance() : 0.0f;
    const float reach = data ? data->RetractionDistance() : 0.0f;
    // The handler test matters because a missing handler leaves the distance at 0, which would
    // read as full retraction. A positive reach also keeps the division below from dividing by
    // zero.
    IsRetracted = handler && data && reach > 0.0f && distance < reach;
    if (IsRetracted) {
        // With a reach of 0.55 and an object at 0.22 this gives 0.33 / 0.55 = 0.6 of the full
        // offset.
        RetractionFactor = (reach - distance) / reach;
        SetTargetPosition(data->PositionOffset() * RetractionFactor, POSITION_FORCE_MOD);
        SetTargetRotation(data->RotationOffset() * RetractionFactor);
        return;
    }
    if (PositionSpring.IsIdle() && RotationSpring.IsIdle()) return;
    RetractionFactor = 0.0f;
    SetTargetPosition(glm::vec3(0));
    SetTargetRotation(glm::vec3(0));
}
