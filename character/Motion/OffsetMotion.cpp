/*
 * Steers the springs towards the offset of the current data and adds timed rotation kicks when
 * that data is swapped. OnDataChanged chooses the kicks from the old and new movement state and
 * queues them with an end time; UpdateMotion then adds their sum to the held rotation. The
 * previous data and state are remembered between changes, because the exit kick comes from the
 * data being left.
 */
#include "character/Motion/OffsetMotion.h"

#include <algorithm>

#include "character/Motion/AdjustSprings.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Time.h"

CAMPER_REGISTER_TYPE(OffsetMotion)

namespace {
// The usual number of kicks alive at once: one leaving, one entering, and two of a quick change back.
constexpr size_t TRANSITION_FORCES_CAPACITY = 4;
}  // namespace

void OffsetMotion::OnBehaviourStart(ICharacter& character) {
    _transitionForces.reserve(TRANSITION_FORCES_CAPACITY);
    _movement = character.GetCC<IMovementControllerCC>();
    // Starts from the real state, so the first data change is not taken for one out of None.
    if (const IMovementControllerCC* movement = _movement.Get()) _prevStateType = movement->ActiveState();
}

OffsetMotion::AllowedTransitionType OffsetMotion::CanAddTransitionForce(MovementStateType from,
                                                                        MovementStateType to) const {
    // Equal states mean the data was swapped within one state. A listed state then keeps its enter
    // kick and loses only the exit kick, whereas a listed pair of different states loses both.
    if (from == to) {
        const bool ignored = std::find(_ignoredCustomTransitions.begin(), _ignoredCustomTransitions.end(),
                                       from) != _ignoredCustomTransitions.end();
        return ignored ? AllowedTransitionType::Enter : AllowedTransitionType::Both;
    }
    const bool ignored =
        std::any_of(_ignoredMovementTransitions.begin(), _ignoredMovementTransitions.end(),
                    [&](const OffsetTransitionData& t) { return t.From == from && t.To == to; });
    return ignored ? AllowedTransitionType::None : AllowedTransitionType::Both;
}

void OffsetMotion::AddTransitionForce(const SpringForce3D& force) {
    _transitionForces.push_back(
        {force.Force * ROTATION_FORCE_MOD, engine::Time::GameTime() + force.Duration});
}

void OffsetMotion::OnDataChanged(IOffsetMotionData* data) {
    // Without a movement controller the last known state stands on both sides, so the change is
    // judged as one within a state.
    const MovementStateType state = _movement ? _movement->ActiveState() : _prevStateType;
    AllowedTransitionType kind = AllowedTransitionType::None;
    IOffsetMotionData* previous = _prevData.Get();
    // The same data handed in again adds no kick, though its springs are still adjusted and the
    // state is still recorded.
    if (data != previous) {
        kind = CanAddTransitionForce(_prevStateType, state);
        if (previous && (kind == AllowedTransitionType::Exit || kind == AllowedTransitionType::Both))
            AddTransitionForce(previous->ExitForce());
    }
    if (data) {
        AdjustSprings(*this, data);
        if (kind == AllowedTransitionType::Enter || kind == AllowedTransitionType::Both)
            AddTransitionForce(data->EnterForce());
    }
    // Replaced last, as the exit force above is read from the old data.
    _prevData.Reset(data);
    _prevStateType = state;
}

glm::vec3 OffsetMotion::SumTransitionForces() {
    const float now = engine::Time::GameTime();
    glm::vec3 sum(0);
    // Runs backwards, so an erase shifts only kicks that were already counted.
    for (size_t i = _transitionForces.size(); i-- > 0;) {
        // A copy, because after the erase a reference would name the next kick or the end of the
        // list.
        const TransitionForce force = _transitionForces[i];
        if (now > force.EndTime)
            _transitionForces.erase(_transitionForces.begin() + static_cast<std::ptrdiff_t>(i));
        sum += force.Force;
    }
    return sum;
}

void OffsetMotion::UpdateMotion(float) {
    if (const IOffsetMotionData* data = Data()) {
        SetTargetPosition(data->PositionOffset(), POSITION_OFFSET_MOD);
        SetTargetRotation(data->RotationOffset() + SumTransitionForces());
        return;
    }
    if (!RotationSpring.IsIdle()) SetTargetRotation(SumTransitionForces());
}

CAMPER_DEFINE_FIELDS(OffsetMotion)
