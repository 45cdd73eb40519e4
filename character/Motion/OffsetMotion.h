#pragma once

#include <cstdint>
#include <vector>

#include "character/Motion/DataMotionBehaviour.h"
#include "character/Motion/IOffsetMotionData.h"
#include "character/Movement/IMovementControllerCC.h"

// The held offset of the current movement state (or of an aimed sight), with a rotation kick as an
// offset starts and as it ends.
class OffsetMotion final : public DataMotionBehaviour<IOffsetMotionData> {
    CAMPER_FIELDS(OffsetMotion, MotionBehaviour, _ignoredMovementTransitions, _ignoredCustomTransitions)

public:
    static constexpr float POSITION_OFFSET_MOD = 0.01f;
    static constexpr float ROTATION_FORCE_MOD = 3.0f;

    enum class AllowedTransitionType : uint8_t { None = 0, Enter = 1, Exit = 2, Both = 3 };

    // A change of state from one type to another.
    struct OffsetTransitionData {
        MovementStateType From = MovementStateType::None;
        MovementStateType To = MovementStateType::None;
        CAMPER_RECORD(OffsetTransitionData, From, To)
    };
    // A kick held until its end time.
    struct TransitionForce {
        glm::vec3 Force{0};
        float EndTime = 0.0f;
    };

    void UpdateMotion(float deltaTime) override;

    // Which kicks a change of data from state `from` to state `to` adds.
    AllowedTransitionType CanAddTransitionForce(MovementStateType from, MovementStateType to) const;

    void SetIgnoredMovementTransitions(std::vector<OffsetTransitionData> transitions) {
        _ignoredMovementTransitions = std::move(transitions);
    }
    void SetIgnoredCustomTransitions(std::vector<MovementStateType> states) {
        _ignoredCustomTransitions = std::move(states);
    }

protected:
    void OnBehaviourStart(ICharacter& character) override;
    void OnDataChanged(IOffsetMotionData* data) override;

private:
    void AddTransitionForce(const SpringForce3D& force);
    // Drops the kicks that are over; each still counts in the pass that drops it.
    glm::vec3 SumTransitionForces();

    // State changes that kick neither way (crouching down into a slide ...).
    std::vector<OffsetTransitionData> _ignoredMovementTransitions;
    // States whose data changes without a state change (an aimed sight taking over) only kick in.
    std::vector<MovementStateType> _ignoredCustomTransitions;
    std::vector<TransitionForce> _transitionForces;
    MovementStateType _prevStateType = MovementStateType::None;
    engine::Ref<IMovementControllerCC> _movement;
    MotionDataRef<IOffsetMotionData> _prevData;
};
