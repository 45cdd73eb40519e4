/*
 * Moves stamina between 0 and its maximum as the character changes movement state. A state change
 * applies the old rule's exit change and the new rule's enter change; updates then apply the new
 * rule's rate. All of these go through SetStamina, which clamps, raises the event, starts the
 * regeneration pause after a loss and decides on heavy breathing and movement blockers.
 */
#include "character/Stamina/StaminaManager.h"

#include <algorithm>
#include <cmath>

#include "character/Movement/IMovementControllerCC.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Time.h"

CAMPER_REGISTER_TYPE(StaminaManager)
CAMPER_REGISTER_TYPE_AS(StaminaManager::SaveData, "StaminaManager.SaveData")

const StaminaManager::StaminaState StaminaManager::s_DefaultState(MovementStateType::Idle, 0.0f, 0.0f, 0.2f);

void StaminaManager::SetStamina(float value) {
    // A value that is not a number would stay for good: every later test against it fails.
    if (std::isnan(value)) return;
    value = std::clamp(value, 0.0f, _maxStamina);
    if (value == _stamina) return;
    const float now = engine::Time::GameTime();
    if (value < _stamina) _regenTimer = now + _regenerationPause;
    _stamina = value;
    // The tests below read _stamina rather than value, so they also see a change made by a
    // listener of this event.
    StaminaChanged.Raise(value);
    if (_stamina < HEAVY_BREATH_THRESHOLD && _breathingHeavyDuration > 0.0f && _heavyBreathingTimer < now)
        BreatheHeavily();
    UpdateBlockers();
}

// Lowering the maximum below the current stamina counts as a loss: from 1.0 with a new maximum of
// 0.5, stamina drops to 0.5 and the regeneration pause starts.
void StaminaManager::SetMaxStamina(float value) {
    if (std::isnan(value)) return;
    _maxStamina = std::max(value, 0.0f);
    SetStamina(std::clamp(_stamina, 0.0f, _maxStamina));
}

// The reference points into _staminaStates or at the static default, so replacing the rules
// invalidates it; _currentState therefore holds a copy.
const StaminaManager::StaminaState& StaminaManager::GetStateOfType(MovementStateType type) const {
    const auto it = std::find_if(_staminaStates.begin(), _staminaStates.end(),
                                 [type](const StaminaState& state) { return state.StateType == type; });
    return it != _staminaStates.end() ? *it : s_DefaultState;
}

void StaminaManager::BreatheHeavily() {
    const float now = engine::Time::GameTime();
    // Set before the clip is checked, so a missing clip also waits out the duration before the
    // next attempt.
    _heavyBreathingTimer = now + _breathingHeavyDuration;
    ICharacter* character = Character();
    engine::AudioClip* clip = _breathingHeavyAudio.Clip();
    if (!character || !clip) return;
    character->AudioPlayer().StartLoop(clip, BodyPoint::Head, _breathingHeavyAudio.Volume(), 1.0f,
                                       _breathingHeavyDuration);
}

// Two thresholds keep the blockers from flickering: below 0.01 they are added, at 0.15 they still
// hold, and only above 0.2 are they removed.
void StaminaManager::UpdateBlockers() {
    if (_isMovementBlocked && _stamina > ENABLE_MOVEMENT_THRESHOLD) {
        if (IMovementControllerCC* movement = Movement()) {
            movement->RemoveStateBlocker(this, MovementStateType::Jump);
            movement->RemoveStateBlocker(this, MovementStateType::Run);
        }
        _isMovementBlocked = false;
    } else if (!_isMovementBlocked && _stamina < DISABLE_MOVEMENT_THRESHOLD) {
        IMovementControllerCC* movement = Movement();
        // Without a controller there is nothing to block, and nothing to free later.
        if (!movement) return;
        movement->AddStateBlocker(this, MovementStateType::Jump);
        movement->AddStateBlocker(this, MovementStateType::Run);
        _isMovementBlocked = true;
    }
}

// A null lookup result is remembered too; only while there is no character does the next call try
// again.
IMovementControllerCC* StaminaManager::Movement() {
    if (!_movementFetched) {
        ICharacter* character = Character();
        if (!character) return nullptr;
        _movement = character->GetCC<IMovementControllerCC>();
        _movementFetched = true;
    }
    return _movement.Get();
}

void StaminaManager::OnBehaviourStart(ICharacter& character) {
    IHealthManager* health = character.HealthManager();
    _health = health;
    if (health) {
        _respawnToken = health->Respawn.Add([this] {
            SetStamina(_maxStamina);
            SetEnabled(true);
        });
        _deathToken = health->Death.Add([this](const DamageArgs&) { SetEnabled(false); });
    }
    SetStamina(_maxStamina);
    SetEnabled(!health || HealthExtensions::IsAlive(*health));
}

void StaminaManager::OnBehaviourDestroy(ICharacter&) {
    if (IHealthManager* health = _health.Get()) {
        health->Respawn.Remove(_respawnToken);
        health->Death.Remove(_deathToken);
    }
    _health = nullptr;
}

void StaminaManager::OnBehaviourEnable(ICharacter&) {
    IMovementControllerCC* movement = Movement();
    if (!movement) return;
    // Enabling from the start hook and then by the start itself must not listen twice.
    if (!_stateEntered) {
        _stateEntered = MovementStateCallback([this](MovementStateType type) { OnStateEntered(type); });
        movement->AddStateTransitionListener(MovementStateType::None, _stateEntered,
                                             MovementStateTransitionType::Enter);
    }
    // Takes the rule without its enter change, so enabling costs no stamina.
    _currentState = GetStateOfType(movement->ActiveState());
}

void StaminaManager::OnBehaviourDisable(ICharacter&) {
    IMovementControllerCC* movement = _movement.Get();
    if (movement && _stateEntered)
        movement->RemoveStateTransitionListener(MovementStateType::None, _stateEntered,
                                                MovementStateTransitionType::Enter);
    _stateEntered = nullptr;
}

// The two changes are clamped one after the other: at 0.95 of 1.0, an exit change of 0.1 and an
// enter change of -0.2 give 1.0, then 0.8.
void StaminaManager::OnStateEntered(MovementStateType type) {
    SetStamina(_stamina + _currentState.ExitChange);
    _currentState = GetStateOfType(type);
    SetStamina(_stamina + _currentState.EnterChange);
}

void StaminaManager::OnUpdate() {
    if (!Character()) return;
    const float rate = _currentState.ChangeRatePerSec;
    // A drain ignores the pause and renews it with every loss. With the default pause of 1.35
    // seconds and rate of 0.2, climbing from 0 past 0.2 takes about 2.35 seconds.
    if (rate < 0.0f || engine::Time::GameTime() > _regenTimer)
        SetStamina(_stamina + rate * engine::Time::DeltaTime());
}

std::unique_ptr<engine::SaveRecord> StaminaManager::SaveMembers() {
    auto data = std::make_unique<SaveData>();
    data->Stamina = _stamina;
    data->MaxStamina = _maxStamina;
    return data;
}

void StaminaManager::LoadMembers(const engine::SaveRecord& record) {
    // A record of another type fails the cast and leaves both values unchanged.
    if (const auto* data = dynamic_cast<const SaveData*>(&record)) {
        _stamina = data->Stamina;
        _maxStamina = data->MaxStamina;
    }
}

CAMPER_DEFINE_FIELDS(StaminaManager)
CAMPER_DEFINE_FIELDS(StaminaManager::SaveData)
