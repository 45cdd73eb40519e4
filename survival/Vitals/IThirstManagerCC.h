#pragma once

#include "character/Character/ICharacterComponent.h"

// How well watered the character is: 0 parched, the maximum quenched.
class IThirstManagerCC : public ICharacterComponent {
    CAMPER_CC_INTERFACE(IThirstManagerCC)

public:
    virtual float Thirst() const = 0;
    // Clamped to [0, MaxThirst].
    virtual void SetThirst(float value) = 0;
    virtual float MaxThirst() const = 0;
    // Never below 0; thirst follows a lowered maximum down.
    virtual void SetMaxThirst(float value) = 0;
};
