#pragma once

#include "character/Character/ICharacterComponent.h"
#include "character/Movement/ICharacterMovementState.h"
#include "character/Movement/MovementCallback.h"
#include "character/Movement/MovementModifierGroup.h"
#include "character/Movement/MovementStateType.h"
#include "character/Movement/MovementStateTransitionType.h"
#include "character/Movement/MovementStateTypeUtils.h"
#include "engine/Core/Event.h"

// The movement state machine: one state per movement state type, exactly one active once started.
class IMovementControllerCC : public ICharacterComponent {
    CAMPER_CC_INTERFACE(IMovementControllerCC)

public:
    // None until the controller has started.
    virtual MovementStateType ActiveState() const = 0;
    virtual MovementModifierGroup& SpeedModifier() = 0;
    virtual MovementModifierGroup& AccelerationModifier() = 0;
    virtual MovementModifierGroup& DecelerationModifier() = 0;
    // The part of the current step already walked, normally in [0, 1).
    virtual float StepCycle() const = 0;
    engine::Event<> StepCycleEnded;

    // The first state, in type order, whose class is T or derives from it; null when none.
    template <class T>
    T* GetStateOfType() const {
        for (MovementStateType type : MovementStateTypeUtils::MovementStateTypes)
            if (auto* state = dynamic_cast<T*>(GetState(type))) return state;
        return nullptr;
    }
    // False for no state, the active state, a disabled state and one that is not valid now.
    virtual bool TrySetState(MovementStateType type) = 0;
    virtual bool TrySetState(ICharacterMovementState* state) = 0;

    // A type stays switched off while any blocker holds it; the same blocker may hold it twice and
    // then has to let go twice. Blockers are told apart by address. An undefined type throws
    // std::out_of_range.
    virtual void AddStateBlocker(const void* blocker, MovementStateType type) = 0;
    virtual void RemoveStateBlocker(const void* blocker, MovementStateType type) = 0;

    // A listener of None hears every transition, before the listeners of the type. A transition
    // other than the three named throws std::invalid_argument, an undefined type std::out_of_range.
    virtual void AddStateTransitionListener(MovementStateType type, const MovementStateCallback& callback,
                                            MovementStateTransitionType transition) = 0;
    // Removes the first registration of that callback, on the sides the transition names.
    virtual void RemoveStateTransitionListener(MovementStateType type, const MovementStateCallback& callback,
                                               MovementStateTransitionType transition) = 0;

protected:
    // The state stored for a type; null for None, an undefined type or a type without a state.
    virtual ICharacterMovementState* GetState(MovementStateType type) const = 0;
};
