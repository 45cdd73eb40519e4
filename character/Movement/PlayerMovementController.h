#pragma once

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "character/Character/CharacterBehaviour.h"
#include "character/Movement/CharacterMovementState.h"
#include "character/Movement/IMotorCC.h"
#include "character/Movement/IMovementControllerCC.h"
#include "character/Movement/IMovementInputProvider.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Routines/Routine.h"
#include "foundation/SaveSystem/ISaveableComponent.h"

// The player's movement state machine. It plugs the active state into the motor as the motor's
// motion input: each motor frame the active state gives the velocity, the step cycle advances and
// the active state decides on a transition.
class PlayerMovementController final : public CharacterBehaviour,
                                       public IMovementControllerCC,
                                       public ISaveableComponent {
    CAMPER_FIELDS(PlayerMovementController, CharacterBehaviour, _inputHandler, _speedMultiplier, _baseAcceleration,
                  _baseDeceleration, _stepLerpSpeed, _turnStepLength, _maxTurnStepVelocity, _defaultStates)

public:
    // What goes into a save slot: the active state type.
    struct SaveData : engine::SaveRecord {
        CAMPER_FIELDS(SaveData, engine::SaveRecord, ActiveState)
    public:
        MovementStateType ActiveState = MovementStateType::None;
    };

    PlayerMovementController();

    MovementStateType ActiveState() const override { return _activeStateType; }
    MovementModifierGroup& SpeedModifier() override { return _speedModifier; }
    MovementModifierGroup& AccelerationModifier() override { return _accelerationModifier; }
    MovementModifierGroup& DecelerationModifier() override { return _decelerationModifier; }
    float StepCycle() const override { return _stepCycle; }

    bool TrySetState(MovementStateType type) override;
    bool TrySetState(ICharacterMovementState* state) override;

    void AddStateBlocker(const void* blocker, MovementStateType type) override;
    void RemoveStateBlocker(const void* blocker, MovementStateType type) override;

    void AddStateTransitionListener(MovementStateType type, const MovementStateCallback& callback,
                                    MovementStateTransitionType transition) override;
    void RemoveStateTransitionListener(MovementStateType type, const MovementStateCallback& callback,
                                       MovementStateTransitionType transition) override;

    // Holds the speed group's base value at `value`; after `delay` seconds of game time the base
    // value before the call comes back (a delay of 0 holds it for good). Ignored while an override
    // holds. An override whose wait was cut short by deactivating the object is lifted when the
    // controller is enabled again.
    void SetSpeed(float value, float delay);

    // The motor's motion input while the controller is enabled.
    engine::Vector3 GetMotionInput(const engine::Vector3& velocity, bool& useGravity, bool& snapToGround);

    // Before start the loaded state is kept and entered at start in place of Idle; after start it is
    // entered as a transition. A state that cannot be entered leaves the controller in Idle; a type
    // that names no state is refused and changes nothing.
    std::unique_ptr<engine::SaveRecord> SaveMembers() override;
    void LoadMembers(const engine::SaveRecord& data) override;

protected:
    ICharacterMovementState* GetState(MovementStateType type) const override;

    void OnCreate() override;
    void OnEnable() override;
    void OnBehaviourStart(ICharacter& character) override;
    void OnBehaviourEnable(ICharacter& character) override;
    void OnBehaviourDisable(ICharacter& character) override;

private:
    // One side (enter or exit) of the listeners of one state type.
    struct TransitionListeners {
        engine::Event<MovementStateType> event;
        std::vector<std::pair<MovementStateCallback, engine::EventToken>> tokens;
        void Add(const MovementStateCallback& callback);
        void Remove(const MovementStateCallback& callback);
    };
    static constexpr int COUNT = MovementStateTypeUtils::MovementStateTypesCount;

    void EnterState(ICharacterMovementState& newState);
    // Enters the loaded state if it may be entered now, else Idle.
    void EnterLoadedState(MovementStateType type);
    void UpdateStepCycle(float deltaTime);
    void RestoreSpeed();
    engine::Routine RestoreSpeedAfter(float delay);
    static int IndexOf(MovementStateType type);

    // The movement input handed to the states; any component that provides one.
    engine::Ref<IMovementInputProvider> _inputHandler;
    // Base value of the speed group; 1 moves at the states' own speeds.
    float _speedMultiplier = 1.0f;
    // Base value of the acceleration group: the fraction of the way to the target speed per second.
    float _baseAcceleration = 8.0f;
    // Base value of the deceleration group; above the acceleration, so stopping feels firm.
    float _baseDeceleration = 10.0f;
    // Units per second by which the current step length follows the active state's.
    float _stepLerpSpeed = 1.5f;
    // Step distance credited per degree of turn, so turning on the spot still makes steps.
    float _turnStepLength = 0.8f;
    // Turn speed, degrees per frame, beyond which turning credits no more steps.
    float _maxTurnStepVelocity = 1.75f;
    // This character's state components, in any order; a later one of a type replaces an earlier.
    std::vector<engine::Ref<CharacterMovementState>> _defaultStates;

    std::array<TransitionListeners, COUNT> _stateEnterEvents;
    std::array<TransitionListeners, COUNT> _stateExitEvents;
    std::array<std::vector<const void*>, COUNT> _stateLockers;
    std::array<engine::Ref<ICharacterMovementState>, COUNT> _states;
    engine::Ref<ICharacterMovementState> _activeState;
    float _distMovedSinceLastCycleEnded = 0.0f;
    float _currentStepLength = 1.0f;
    engine::Ref<IMotorCC> _motor;
    MovementStateType _activeStateType = MovementStateType::None;
    MovementModifierGroup _speedModifier;
    MovementModifierGroup _accelerationModifier;
    MovementModifierGroup _decelerationModifier;
    float _stepCycle = 0.0f;
    float _defaultSpeedMultiplier = 1.0f;
    bool _isZombie = false;

    // An override waiting to be lifted, and the wait that lifts it.
    bool _speedRestorePending = false;
    engine::RoutineHandle _speedRestoreRoutine;
    bool _started = false;
    // A state loaded before start, entered at start.
    MovementStateType _loadedState = MovementStateType::None;
};
