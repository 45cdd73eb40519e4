#pragma once

#include "character/Character/ICharacter.h"
#include "character/Character/ISceneBehaviour.h"

// A part of a character's interface: told by its root whenever the root's character changes.
class ICharacterUIBehaviour : public virtual ISceneBehaviour {
public:
    // Null means "no character".
    virtual void OnCharacterChanged(ICharacter* character) = 0;
};
