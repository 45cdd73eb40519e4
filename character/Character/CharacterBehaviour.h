#pragma once

#include "character/Character/ICharacter.h"

// The base of character parts: finds its character when it starts and forwards the runtime's
// start, enable, disable and destroy steps with the character, only once the character is known.
class CharacterBehaviour : public SceneBehaviour {
public:
    // Null until the part has started.
    ICharacter* Character() const { return _character.Get(); }

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    virtual void OnBehaviourStart(ICharacter& /*character*/) {}
    virtual void OnBehaviourDestroy(ICharacter& /*character*/) {}
    virtual void OnBehaviourEnable(ICharacter& /*character*/) {}
    virtual void OnBehaviourDisable(ICharacter& /*character*/) {}

private:
    // Null again once the character is destroyed, should the part outlive it (moved off its tree).
    engine::Ref<ICharacter> _character;
};
