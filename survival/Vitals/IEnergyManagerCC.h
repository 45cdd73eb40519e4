#pragma once

#include "character/Character/ICharacterComponent.h"

// How rested the character is: 0 exhausted, the maximum fresh.
class IEnergyManagerCC : public ICharacterComponent {
    CAMPER_CC_INTERFACE(IEnergyManagerCC)

public:
    virtual float Energy() const = 0;
    // Clamped to [0, MaxEnergy].
    virtual void SetEnergy(float value) = 0;
    virtual float MaxEnergy() const = 0;
    // Never below 0; energy follows a lowered maximum down.
    virtual void SetMaxEnergy(float value) = 0;
};
