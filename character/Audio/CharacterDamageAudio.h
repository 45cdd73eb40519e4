#pragma once

#include <vector>

#include "character/Character/CharacterBehaviour.h"
#include "character/Damage/DamageType.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "foundation/Audio/AdvancedAudioData.h"
#include "foundation/Audio/AudioData.h"

// The character's hurt sounds by damage type, its death sound, and a heartbeat loop while health is low.
// All play at the torso. A character without a health manager makes no sound here.
class CharacterDamageAudio : public CharacterBehaviour {
public:
    // The hurt sound of one damage type.
    struct DamageAudio {
        CAMPER_RECORD(DamageAudio, Type, Audio)

        DamageType Type = DamageType::Generic;
        AdvancedAudioData Audio;
    };

    CAMPER_FIELDS(CharacterDamageAudio, CharacterBehaviour, _damageAmountThreshold, _damageAudio, _deathAudio,
                  _damageTypeAudio, _heartbeatHealthThreshold, _heartbeatAudio)

public:
    // The running heartbeat's loop id, or -1.
    int HeartbeatLoopId() const { return _heartbeatLoopId; }

protected:
    void OnBehaviourEnable(ICharacter& character) override;
    void OnBehaviourDisable(ICharacter& character) override;

private:
    void OnDamageReceived(float damage, DamageType type);
    void OnHealthRestored();
    void OnDeath();

    // Health points; a hit must take more than 15 to be heard, so scratches stay quiet.
    float _damageAmountThreshold = 15.0f;
    // The hurt sound of damage types without one of their own.
    AdvancedAudioData _damageAudio;
    AudioData _deathAudio;
    // Per damage type, its own hurt sound; the first entry of a type wins.
    std::vector<DamageAudio> _damageTypeAudio;
    // Health points; below 10 the heart is heard, which warns before the last hit or two.
    float _heartbeatHealthThreshold = 10.0f;
    AdvancedAudioData _heartbeatAudio;

    int _heartbeatLoopId = -1;
    engine::Ref<IHealthManager> _health;
    engine::EventToken _damageToken = 0, _restoredToken = 0, _deathToken = 0;
};
