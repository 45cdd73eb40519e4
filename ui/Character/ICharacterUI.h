#pragma once

#include "character/Character/ICharacter.h"
#include "character/Character/ISceneBehaviour.h"
#include "ui/Character/ICharacterUIBehaviour.h"

// The root of one character's interface: it knows the character it shows and tells its registered parts.
class ICharacterUI : public virtual ISceneBehaviour {
public:
    // Null while unbound.
    virtual ICharacter* Character() const = 0;
    // A part registered after binding is told the character at once.
    virtual void AddBehaviour(ICharacterUIBehaviour& behaviour) = 0;
    // The part is told "no character" afterwards.
    virtual void RemoveBehaviour(ICharacterUIBehaviour& behaviour) = 0;
};
