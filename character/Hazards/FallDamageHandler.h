#pragma once

#include "character/Character/CharacterBehaviour.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"

class IMotorCC;

// Hard landings hurt: a landing faster than _minFallSpeed takes speed ÷ _fatalFallSpeed of the maximum
// health as gravity damage.
class FallDamageHandler final : public CharacterBehaviour {
    CAMPER_FIELDS(FallDamageHandler, CharacterBehaviour, _minFallSpeed, _fatalFallSpeed)

public:
    // The damage a landing at `speed` deals to a health of `maxHealth`; 0 at or below the minimum.
    float DamageFor(float speed, float maxHealth) const;

protected:
    void OnBehaviourEnable(ICharacter& character) override;
    void OnBehaviourDisable(ICharacter& character) override;

private:
    void OnFallImpact(float speed);

    // Units per second; 15 is a drop of about five metres under the motor's gravity of 21.
    float _minFallSpeed = 15.0f;
    // Units per second at which a landing takes the whole maximum health; 30, about twenty metres.
    float _fatalFallSpeed = 30.0f;

    engine::Ref<IMotorCC> _motor;
    engine::EventToken _impactToken = 0;
};
