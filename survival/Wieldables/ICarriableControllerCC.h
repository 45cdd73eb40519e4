#pragma once

#include <cstdint>

#include "character/Character/ICharacter.h"
#include "character/Character/ICharacterComponent.h"
#include "survival/Wieldables/NullCharacterPart.h"

// The character's carry controller: objects carried in the hands.
class ICarriableControllerCC : public ICharacterComponent {
    CAMPER_CC_INTERFACE(ICarriableControllerCC)

public:
    // The carry wieldable is active and enabled.
    virtual bool IsCarrying() const = 0;
    // Carried objects stacked in the hands; 0 when none.
    virtual int32_t CarryCount() const = 0;

    // The character's controller, or the stand-in with empty hands.
    static ICarriableControllerCC& Of(const ICharacter& character);
};

class NullCarriableControllerCC final : public NullCharacterPart<NullCarriableControllerCC>,
                                        public ICarriableControllerCC {
public:
    bool IsCarrying() const override { return false; }
    int32_t CarryCount() const override { return 0; }
};

inline ICarriableControllerCC& ICarriableControllerCC::Of(const ICharacter& character) {
    if (auto* controller = character.GetCC<ICarriableControllerCC>()) return *controller;
    return NullCarriableControllerCC::Instance();
}
