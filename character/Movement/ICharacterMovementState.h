#pragma once

#include "character/Character/ISceneBehaviour.h"
#include "character/Movement/MovementStateType.h"
#include "engine/Math/Types.h"

class ICharacter;
class IMotorCC;
class IMovementControllerCC;
class IMovementInputProvider;

// One rule of the movement state machine. Only the movement controller calls it: it initialises the
// state once at its start, then asks the active state for velocity and transitions every motor
// frame. Enabled (from ISceneBehaviour) is switched by the controller's blockers.
class ICharacterMovementState : public virtual ISceneBehaviour {
public:
    virtual MovementStateType StateType() const = 0;
    // Distance of one step while this state is active; infinity for no steps.
    virtual float StepCycleLength() const = 0;
    virtual bool ApplyGravity() const = 0;
    virtual bool SnapToGround() const = 0;

    // Only the first call has an effect. `input` may be null: the state then reads no input.
    virtual void InitializeState(IMovementControllerCC& controller, IMovementInputProvider* input, IMotorCC& motor,
                                 ICharacter& character) = 0;
    virtual bool IsValid() = 0;
    virtual void OnEnter(MovementStateType prevStateType) = 0;
    virtual void UpdateLogic() = 0;
    virtual engine::Vector3 UpdateVelocity(const engine::Vector3& currentVelocity, float deltaTime) = 0;
    virtual void OnExit() = 0;
};
