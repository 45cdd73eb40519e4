#pragma once

#include "character/Character/CharacterBehaviour.h"
#include "character/Damage/IHealthManager.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "survival/Vitals/StatDepletionSettings.h"

class CharacterControllerMotor;
class CharacterSleepController;

// What hunger, thirst and energy share: one stat in [0, maximum] that follows its settings every
// physics step while the character lives and is refilled when the character respawns. The stat
// itself lives in the subclass, under its own field names.
class VitalStatBehaviour : public CharacterBehaviour {
    CAMPER_FIELDS(VitalStatBehaviour, CharacterBehaviour, _settings)

public:
    // Napping or sleeping changes the stat by these many awake seconds per second.
    struct RestRates {
        float napping;
        float sleeping;
    };

    StatDepletionSettings& Settings() { return _settings; }
    // Runs one physics step of `step` seconds; does nothing before start or while the character
    // is dead.
    void Tick(float step);

protected:
    // `value` and `max` are the subclass's own fields; only their addresses are taken here.
    VitalStatBehaviour(RestRates rates, float& value, float& max) : _rates(rates), _value(&value), _max(&max) {}

    float StatValue() const { return *_value; }
    float StatMax() const { return *_max; }
    // Clamped to [0, maximum]; a value that is not a number is ignored.
    void SetStatValue(float value);
    // Never below 0; the stat follows a lowered maximum down.
    void SetStatMax(float value);

    void OnBehaviourStart(ICharacter& character) override;
    void OnBehaviourDestroy(ICharacter& character) override;
    void OnFixedUpdate() override;

    StatDepletionSettings _settings;
    engine::Ref<IHealthManager> _health;
    // Only the game's own sleep controller and motor count; anything else serving them is ignored.
    engine::Ref<CharacterSleepController> _sleepController;
    engine::Ref<CharacterControllerMotor> _motor;

private:
    float StepScale() const;
    RestRates _rates;
    float* _value;
    float* _max;
    engine::EventToken _respawn = 0;
};
