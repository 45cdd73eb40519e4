#pragma once

#include "character/Character/ICharacterComponent.h"
#include "character/Motion/BodyLeanState.h"

// Leans the first-person body left or right, as far as the space beside the head allows.
class IBodyLeanHandlerCC : public ICharacterComponent {
    CAMPER_CC_INTERFACE(IBodyLeanHandlerCC)

public:
    virtual BodyLeanState LeanState() const = 0;
    // Ignored within the cooldown of the last accepted request and when the lean is not possible.
    virtual void SetLeanState(BodyLeanState leanState) = 0;
};
