#pragma once

#include "character/Character/ICharacterComponent.h"
#include "engine/Core/Event.h"

// How much breath the character has for running, jumping and swinging: 0 spent, the maximum rested.
class IStaminaManagerCC : public ICharacterComponent {
    CAMPER_CC_INTERFACE(IStaminaManagerCC)

public:
    virtual float Stamina() const = 0;
    // Clamped to [0, MaxStamina]; a loss pauses regeneration.
    virtual void SetStamina(float value) = 0;
    virtual float MaxStamina() const = 0;
    // Never below 0; stamina follows a lowered maximum down.
    virtual void SetMaxStamina(float value) = 0;

    // The new stamina, once per change.
    engine::Event<float> StaminaChanged;
};
