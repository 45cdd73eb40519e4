/*
 * Answers the movement interface from public fields: a test writes them, and the code under test
 * reads them back through the virtual calls. Requests to change state are refused, and blockers
 * are ignored, so nothing in the class itself ever writes `state`.
 */
#pragma once

#include "character/Movement/IMovementControllerCC.h"

namespace testing_support {

// A movement controller whose state and speed groups the test sets; it switches no state.
class StubMovementController : public SceneBehaviour, public IMovementControllerCC {
public:
    MovementStateType state = MovementStateType::Walk;
    MovementModifierGroup speed{4.0f}, acceleration{10.0f}, deceleration{8.0f};

    MovementStateType ActiveState() const override { return state; }
    // Handed out by reference, so whatever a caller changes in the group shows in the public
    // field.
    MovementModifierGroup& SpeedModifier() override { return speed; }
    MovementModifierGroup& AccelerationModifier() override { return acceleration; }
    MovementModifierGroup& DecelerationModifier() override { return deceleration; }
    float StepCycle() const override { return 0.0f; }
    bool TrySetState(MovementStateType) override { return false; }
    bool TrySetState(ICharacterMovementState*) override { return false; }
    void AddStateBlocker(const void*, MovementStateType) override {}
    void RemoveStateBlocker(const void*, MovementStateType) override {}
    // The callback is dropped, so assigning `state` in a test notifies nobody.
    void AddStateTransitionListener(MovementStateType, const MovementStateCallback&,
                                    MovementStateTransitionType) override {}
    void RemoveStateTransitionListener(MovementStateType, const MovementStateCallback&,
                                       MovementStateTransitionType) override {}

protected:
    ICharacterMovementState* GetState(MovementStateType) const override { return nullptr; }
};

}  // namespace testing_support
