#pragma once

#include "character/Character/ICharacterComponent.h"

// How well fed the character is: 0 starving, the maximum full.
class IHungerManagerCC : public ICharacterComponent {
    CAMPER_CC_INTERFACE(IHungerManagerCC)

public:
    virtual float Hunger() const = 0;
    // Clamped to [0, MaxHunger].
    virtual void SetHunger(float value) = 0;
    virtual float MaxHunger() const = 0;
    // Never below 0; hunger follows a lowered maximum down.
    virtual void SetMaxHunger(float value) = 0;
};
