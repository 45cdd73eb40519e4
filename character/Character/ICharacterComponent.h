#pragma once

#include <typeindex>

#include "character/Character/ISceneBehaviour.h"

// Marker of character parts. A component interface (a name ending in CC) derives from it and names
// itself with CAMPER_CC_INTERFACE, so every part class that implements it is stored under it.
class ICharacterComponent : public virtual ISceneBehaviour {
public:
    // The component interface this part is stored under; void for a class that declares none.
    virtual std::type_index CharacterComponentInterface() const { return typeid(void); }
};

// Inside a component interface: class IMotorCC : public ICharacterComponent { CAMPER_CC_INTERFACE(IMotorCC) ...
#define CAMPER_CC_INTERFACE(I)                                                     \
public:                                                                            \
    std::type_index CharacterComponentInterface() const override { return typeid(I); }
