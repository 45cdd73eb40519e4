/*
 * Runs the movement state machine for a character. At start it collects the states by type; from
 * then on the motor calls back each frame, and the active state supplies the velocity and then
 * requests its own transitions. Those requests pass the checks in TrySetState before EnterState
 * swaps the states and tells the listeners. Blockers work by switching states off, which makes
 * those checks fail. A saved state that arrives before start is parked until the states exist, and
 * a speed override swaps only the base value, leaving the registered modifiers in place.
 */
#include "character/Movement/PlayerMovementController.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/Math/Mathf.h"

CAMPER_REGISTER_TYPE(PlayerMovementController)
// Named with its class: every saved record type needs a name of its own in a slot.
CAMPER_REGISTER_TYPE_AS(PlayerMovementController::SaveData, "PlayerMovementController.SaveData")

void PlayerMovementController::TransitionListeners::Add(const MovementStateCallback& callback) {
    if (!callback) return;
    // The event's token is stored beside the callback because the event sees only the wrapping
    // lambda; Remove finds the token by comparing callbacks. Adding the same callback twice makes
    // two entries, and each Remove takes out one.
    tokens.emplace_back(callback, event.Add([callback](MovementStateType type) { callback(type); }));
}

void PlayerMovementController::TransitionListeners::Remove(const MovementStateCallback& callback) {
    auto it = std::find_if(tokens.begin(), tokens.end(), [&](const auto& entry) { return entry.first == callback; });
    if (it == tokens.end()) return;
    event.Remove(it->second);
    tokens.erase(it);
}

PlayerMovementController::PlayerMovementController()
    : _speedModifier(_speedMultiplier), _accelerationModifier(_baseAcceleration),
      _decelerationModifier(_baseDeceleration) {}

// Blocker and listener calls go through here and throw on an undefined type, whereas GetState
// answers the same value with null.
int PlayerMovementController::IndexOf(MovementStateType type) {
    if (!MovementStateTypeUtils::IsDefined(type))
        throw std::out_of_range("type: no movement state type has the value " +
                                std::to_string(MovementStateTypeUtils::GetValue(type)));
    return MovementStateTypeUtils::GetValue(type);
}

void PlayerMovementController::OnCreate() {
    // The designer's base values arrive with the fields; registered modifiers stay.
    _speedModifier = MovementModifierGroup(_speedMultiplier, &_speedModifier);
    _accelerationModifier = MovementModifierGroup(_baseAcceleration, &_accelerationModifier);
    _decelerationModifier = MovementModifierGroup(_baseDeceleration, &_decelerationModifier);
}

void PlayerMovementController::OnBehaviourStart(ICharacter& character) {
    _motor = character.GetCC<IMotorCC>();
    if (!_motor) {
        engine::Log::Error("The movement controller found no motor on its character.", &GetSceneObject());
        return;
    }
    IMovementInputProvider* input = _inputHandler.Get();
    // When two entries share a type, the later one takes the slot. A state of type None or of an
    // undefined type is initialised but not stored, so it cannot be reached by type.
    for (const auto& ref : _defaultStates) {
        CharacterMovementState* state = ref.Get();
        if (!state) continue;
        state->InitializeState(*this, input, *_motor, character);
        const MovementStateType type = state->StateType();
        if (MovementStateTypeUtils::IsDefined(type) && type != MovementStateType::None)
            _states[MovementStateTypeUtils::GetValue(type)] = state;
    }
    // Blockers placed before start hold the states they name.
    for (int i = 1; i < COUNT; ++i)
        if (_states[i] && !_stateLockers[i].empty()) _states[i]->SetEnabled(false);

    _started = true;
    // The first state entered has no predecessor, so no exit event is raised and its OnEnter
    // receives Idle as the previous type.
    _activeStateType = MovementStateType::Idle;
    // Taking the parked type also clears it; otherwise SaveMembers would keep writing it instead
    // of the live state.
    const MovementStateType loaded = std::exchange(_loadedState, MovementStateType::None);
    if (loaded != MovementStateType::None && loaded != MovementStateType::Idle) {
        EnterLoadedState(loaded);
    } else if (ICharacterMovementState* idle = _states[MovementStateTypeUtils::GetValue(MovementStateType::Idle)].Get()) {
        EnterState(*idle);
    }
}

void PlayerMovementController::OnEnable() {
    CharacterBehaviour::OnEnable();
    // Deactivating the object ended the wait of a timed override; lift it now instead of never.
    if (_isZombie && _speedRestorePending && !_speedRestoreRoutine.IsRunning()) RestoreSpeed();
}

void PlayerMovementController::OnBehaviourEnable(ICharacter&) {
    // Without a motor from OnBehaviourStart there is nothing to drive. The callback set below
    // captures this controller and stays registered until OnBehaviourDisable replaces it with an
    // empty one.
    if (!_motor) return;
    _motor->SetMotionInput([this](const engine::Vector3& velocity, bool& useGravity, bool& snapToGround) {
        return GetMotionInput(velocity, useGravity, snapToGround);
    });
}

void PlayerMovementController::OnBehaviourDisable(ICharacter&) {
    if (IMotorCC* motor = _motor.Get()) motor->SetMotionInput(nullptr);
}

ICharacterMovementState* PlayerMovementController::GetState(MovementStateType type) const {
    if (!MovementStateTypeUtils::IsDefined(type)) return nullptr;
    return _states[MovementStateTypeUtils::GetValue(type)].Get();
}

// Enters without asking Enabled or IsValid; TrySetState does that first, while the fallback to
// Idle skips it on purpose. For Walk to Run the order is: Walk's OnExit, exit listeners of None
// and then of Walk, Run's OnEnter with Walk, enter listeners of None and then of Run.
// _activeStateType still reads Walk during OnExit, the exit listeners and OnEnter, and reads Run
// once the enter listeners are called.
void PlayerMovementController::EnterState(ICharacterMovementState& newState) {
    const MovementStateType newType = newState.StateType();
    const MovementStateType oldType = _activeStateType;
    if (ICharacterMovementState* old = _activeState.Get()) {
        old->OnExit();
        _stateExitEvents[0].event.Raise(oldType);
        if (MovementStateTypeUtils::IsDefined(oldType))
            _stateExitEvents[MovementStateTypeUtils::GetValue(oldType)].event.Raise(oldType);
    }
    _activeState = &newState;
    newState.OnEnter(oldType);
    _activeStateType = newType;
    _stateEnterEvents[0].event.Raise(newType);
    if (MovementStateTypeUtils::IsDefined(newType))
        _stateEnterEvents[MovementStateTypeUtils::GetValue(newType)].event.Raise(newType);
}

void PlayerMovementController::EnterLoadedState(MovementStateType type) {
    // A saved state may not fit the present situation, such as Walk loaded while the character is
    // off the ground. Idle is then entered unchecked, unless it is already active, so that the
    // machine is not left without a state.
    if (TrySetState(type)) return;
    ICharacterMovementState* idle = GetState(MovementStateType::Idle);
    if (idle && _activeState.Get() != idle) EnterState(*idle);
}

bool PlayerMovementController::TrySetState(MovementStateType type) { return TrySetState(GetState(type)); }

bool PlayerMovementController::TrySetState(ICharacterMovementState* state) {
    // A refusal changes nothing, so a caller can go on to its next candidate. IsValid comes last
    // and is asked only of a state that is present, inactive and enabled. After true the previous
    // state has already had its OnExit, which is why states return at once.
    if (!state || state == _activeState.Get() || !state->Enabled() || !state->IsValid()) return false;
    EnterState(*state);
    return true;
}

void PlayerMovementController::AddStateBlocker(const void* blocker, MovementStateType type) {
    const int index = IndexOf(type);
    // The entry is recorded even when no state is stored yet; OnBehaviourStart applies it later.
    // Repeats are kept: a blocker added twice and another added once need three removals before
    // the state is enabled again.
    _stateLockers[index].push_back(blocker);
    // An active state is not left here: it notices it is switched off, or simply cannot be entered again.
    if (ICharacterMovementState* state = _states[index].Get()) state->SetEnabled(false);
}

void PlayerMovementController::RemoveStateBlocker(const void* blocker, MovementStateType type) {
    std::vector<const void*>& lockers = _stateLockers[IndexOf(type)];
    auto it = std::find(lockers.begin(), lockers.end(), blocker);
    // A blocker that holds nothing leaves here, so a stray removal cannot enable a state.
    if (it == lockers.end()) return;
    lockers.erase(it);
    if (lockers.empty())
        if (ICharacterMovementState* state = GetState(type)) state->SetEnabled(true);
}

void PlayerMovementController::AddStateTransitionListener(MovementStateType type, const MovementStateCallback& callback,
                                                          MovementStateTransitionType transition) {
    // None maps to index 0, the slot EnterState raises on every transition ahead of the type's
    // own.
    const int index = IndexOf(type);
    switch (transition) {
        case MovementStateTransitionType::Enter: _stateEnterEvents[index].Add(callback); break;
        case MovementStateTransitionType::Exit: _stateExitEvents[index].Add(callback); break;
        case MovementStateTransitionType::Both:
            _stateEnterEvents[index].Add(callback);
            _stateExitEvents[index].Add(callback);
            break;
        default: throw std::invalid_argument("transition: not Enter, Exit or Both");
    }
}

void PlayerMovementController::RemoveStateTransitionListener(MovementStateType type,
                                                             const MovementStateCallback& callback,
                                                             MovementStateTransitionType transition) {
    const int index = IndexOf(type);
    switch (transition) {
        case MovementStateTransitionType::Enter: _stateEnterEvents[index].Remove(callback); break;
        case MovementStateTransitionType::Exit: _stateExitEvents[index].Remove(callback); break;
        case MovementStateTransitionType::Both:
            _stateEnterEvents[index].Remove(callback);
            _stateExitEvents[index].Remove(callback);
            break;
        default: throw std::invalid_argument("transition: not Enter, Exit or Both");
    }
}

engine::Vector3 PlayerMovementController::GetMotionInput(const engine::Vector3& velocity, bool& useGravity,
                                                         bool& snapToGround) {
    ICharacterMovementState* state = _activeState.Get();
    // With no active state the velocity passes through and both flags keep the values the motor
    // gave them.
    if (!state) return velocity;
    const float dt = engine::Time::DeltaTime();
    useGravity = state->ApplyGravity();
    snapToGround = state->SnapToGround();
    // The velocity is computed before UpdateLogic, so a transition requested there first affects
    // the velocity in the next frame.
    const engine::Vector3 newVelocity = state->UpdateVelocity(velocity, dt);
    UpdateStepCycle(dt);
    state->UpdateLogic();
    return newVelocity;
}

void PlayerMovementController::UpdateStepCycle(float deltaTime) {
    IMotorCC* motor = _motor.Get();
    ICharacterMovementState* state = _activeState.Get();
    // Off the ground the distance walked so far is kept, and the cycle resumes from it on landing.
    if (!motor || !state || !motor->IsGrounded()) return;
    const engine::Vector3 velocity = motor->Velocity();
    _distMovedSinceLastCycleEnded += glm::length(engine::Vector3(velocity.x, 0.0f, velocity.z)) * deltaTime;
    // The length moves gradually to the new state's value instead of jumping. The lower bound of 1
    // keeps a state with a zero or tiny step length from pulling the divisor below toward 0.
    _currentStepLength = engine::Mathf::MoveTowards(_currentStepLength, std::max(state->StepCycleLength(), 1.0f),
                                                    _stepLerpSpeed * deltaTime);
    // Turning counts as walked distance too, capped by _maxTurnStepVelocity, so steps can occur
    // without any movement across the ground.
    _distMovedSinceLastCycleEnded +=
        _turnStepLength * engine::Mathf::Clamp(motor->TurnSpeed(), 0.0f, _maxTurnStepVelocity) * deltaTime;
    // The surplus carries into the next step: 2.1 units at a length of 2 raises the event once and
    // leaves 0.1, a cycle of 0.05. One frame ends at most one step.
    if (_distMovedSinceLastCycleEnded > _currentStepLength) {
        _distMovedSinceLastCycleEnded -= _currentStepLength;
        StepCycleEnded.Raise();
    }
    _stepCycle = _distMovedSinceLastCycleEnded / _currentStepLength;
}

void PlayerMovementController::SetSpeed(float value, float delay) {
    // Calls during an override are ignored, so _defaultSpeedMultiplier cannot be overwritten with
    // an overriding value. From a base of 1, SetSpeed(0.5, 3) halves the speed for 3 seconds and
    // then returns to 1.
    if (_isZombie) return;
    _isZombie = true;
    _defaultSpeedMultiplier = _speedMultiplier;
    _speedMultiplier = value;
    _speedModifier = MovementModifierGroup(value, &_speedModifier);
    // A delay of 0 schedules no restore, so neither the routine nor OnEnable lifts that override.
    _speedRestorePending = delay != 0.0f;
    // On an inactive object no wait can run; enabling lifts the override instead.
    if (_speedRestorePending && GetSceneObject().ActiveInHierarchy())
        _speedRestoreRoutine = StartRoutine(RestoreSpeedAfter(delay));
}

engine::Routine PlayerMovementController::RestoreSpeedAfter(float delay) {
    co_await engine::Seconds(delay);
    RestoreSpeed();
}

// Reached from the timer and from OnEnable. Clearing _isZombie is what lets SetSpeed accept a call
// again.
void PlayerMovementController::RestoreSpeed() {
    _speedMultiplier = _defaultSpeedMultiplier;
    _speedModifier = MovementModifierGroup(_speedMultiplier, &_speedModifier);
    _isZombie = false;
    _speedRestorePending = false;
    _speedRestoreRoutine.Reset();
}

std::unique_ptr<engine::SaveRecord> PlayerMovementController::SaveMembers() {
    auto data = std::make_unique<SaveData>();
    // A state loaded before start is the one this controller will be in.
    data->ActiveState = _loadedState != MovementStateType::None ? _loadedState : _activeStateType;
    return data;
}

void PlayerMovementController::LoadMembers(const engine::SaveRecord& record) {
    const auto* data = dynamic_cast<const SaveData*>(&record);
    if (!data) return;
    const MovementStateType type = data->ActiveState;
    // The value comes from saved data, so it is checked before it can serve as an array index;
    // None is refused because no state is ever stored for it.
    if (!MovementStateTypeUtils::IsDefined(type) || type == MovementStateType::None) {
        engine::Log::Warning("The movement controller refused a saved state of value " +
                                 std::to_string(MovementStateTypeUtils::GetValue(type)) + ".",
                             &GetSceneObject());
        return;
    }
    // The state table is filled only in OnBehaviourStart, so an earlier load just parks the type;
    // a second load before start replaces the first.
    if (!_started) {
        _loadedState = type;
        return;
    }
    // The comparison matters: TrySetState refuses the active state, so reloading the current type
    // would otherwise end in the fallback to Idle.
    if (type != _activeStateType) EnterLoadedState(type);
}

CAMPER_DEFINE_FIELDS(PlayerMovementController)
CAMPER_DEFINE_FIELDS(PlayerMovementController::SaveData)
