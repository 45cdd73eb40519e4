#pragma once

#include <memory>
#include <vector>

#include "character/Character/CharacterBehaviour.h"
#include "character/Damage/IHealthManager.h"
#include "character/Movement/MovementCallback.h"
#include "character/Movement/MovementStateType.h"
#include "character/Stamina/IStaminaManagerCC.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Serialization/SaveRecord.h"
#include "foundation/Audio/AudioData.h"
#include "foundation/SaveSystem/ISaveableComponent.h"

class IMovementControllerCC;

// Stamina that follows the movement states: each state may cost or give some on entering and on
// leaving, and drain or refill it at a rate while active. Spent, it blocks running and jumping until it
// has climbed well back; nearly spent, the character breathes heavily. Regeneration waits a moment
// after every loss. Alive only: death stops it, respawn refills it.
class StaminaManager final : public CharacterBehaviour, public IStaminaManagerCC, public ISaveableComponent {
    CAMPER_FIELDS(StaminaManager, CharacterBehaviour, _stamina, _maxStamina, _regenerationPause,
                  _staminaStates, _breathingHeavyDuration, _breathingHeavyAudio)

public:
    // One movement state's rule.
    struct StaminaState {
        CAMPER_RECORD(StaminaState, StateType, EnterChange, ExitChange, ChangeRatePerSec)
        StaminaState() = default;
        StaminaState(MovementStateType type, float enter, float exit, float rate)
            : StateType(type), EnterChange(enter), ExitChange(exit), ChangeRatePerSec(rate) {}

        MovementStateType StateType = MovementStateType::None;
        float EnterChange = 0.0f;
        float ExitChange = 0.0f;
        // Below 0 drains, above refills, per second.
        float ChangeRatePerSec = 0.0f;
    };

    struct SaveData : engine::SaveRecord {
        CAMPER_FIELDS(SaveData, engine::SaveRecord, Stamina, MaxStamina)
    public:
        float Stamina = 0.0f;
        float MaxStamina = 0.0f;
    };

    static constexpr float HEAVY_BREATH_THRESHOLD = 0.05f;
    static constexpr float DISABLE_MOVEMENT_THRESHOLD = 0.01f;
    static constexpr float ENABLE_MOVEMENT_THRESHOLD = 0.2f;
    // The rule of every state that has none of its own: a slow refill.
    static const StaminaState s_DefaultState;

    float Stamina() const override { return _stamina; }
    void SetStamina(float value) override;
    float MaxStamina() const override { return _maxStamina; }
    void SetMaxStamina(float value) override;

    // The first rule for that state, else the default one.
    const StaminaState& GetStateOfType(MovementStateType type) const;
    const StaminaState& CurrentState() const { return _currentState; }
    bool IsMovementBlocked() const { return _isMovementBlocked; }

    std::unique_ptr<engine::SaveRecord> SaveMembers() override;
    void LoadMembers(const engine::SaveRecord& data) override;

    void SetStaminaStates(std::vector<StaminaState> states) { _staminaStates = std::move(states); }
    void SetRegenerationPause(float seconds) { _regenerationPause = seconds; }
    void SetBreathingHeavy(AudioData audio, float duration) {
        _breathingHeavyAudio = std::move(audio);
        _breathingHeavyDuration = duration;
    }

protected:
    void OnBehaviourStart(ICharacter& character) override;
    void OnBehaviourDestroy(ICharacter& character) override;
    void OnBehaviourEnable(ICharacter& character) override;
    void OnBehaviourDisable(ICharacter& character) override;
    void OnUpdate() override;

private:
    IMovementControllerCC* Movement();
    void OnStateEntered(MovementStateType type);
    void BreatheHeavily();
    void UpdateBlockers();

    float _stamina = 1.0f;
    float _maxStamina = 1.0f;
    // Seconds without regeneration after any loss.
    float _regenerationPause = 1.35f;
    std::vector<StaminaState> _staminaStates;
    float _breathingHeavyDuration = 6.5f;
    AudioData _breathingHeavyAudio = AudioData::Default;

    engine::Ref<IMovementControllerCC> _movement;
    bool _movementFetched = false;
    StaminaState _currentState = s_DefaultState;
    bool _isMovementBlocked = false;
    // Game times before which no new breathing starts and no regeneration applies.
    float _heavyBreathingTimer = 0.0f;
    float _regenTimer = 0.0f;

    engine::Ref<IHealthManager> _health;
    engine::EventToken _respawnToken = 0;
    engine::EventToken _deathToken = 0;
    // Kept so the very entry added is the one removed.
    MovementStateCallback _stateEntered;
};
