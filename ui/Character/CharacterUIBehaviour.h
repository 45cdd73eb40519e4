#pragma once

#include "character/Character/ISceneBehaviour.h"
#include "engine/Core/Ref.h"
#include "ui/Character/ICharacterUI.h"
#include "ui/Character/ICharacterUIBehaviour.h"

// The base of every interface part that shows or drives one character. When it is created it registers
// with the character interface root of its hierarchy, which binds it to the root's character; it never
// searches the scene for a character itself.
class CharacterUIBehaviour : public SceneBehaviour, public virtual ICharacterUIBehaviour {
public:
    // Null while unbound.
    ICharacter* Character() const { return _character.Get(); }
    // The root it registered with; null when its hierarchy has none.
    ICharacterUI* CharacterUI() const { return _characterUI.Get(); }

    // Detaches from the old character, then attaches to the new one; the same character again does nothing.
    void OnCharacterChanged(ICharacter* character) override;

protected:
    // Subclasses that extend these call the base first.
    void OnCreate() override;
    void OnDestroy() override;

    virtual void OnCharacterAttached(ICharacter& /*character*/) {}
    virtual void OnCharacterDetached(ICharacter& /*character*/) {}

private:
    engine::Ref<ICharacter> _character;
    engine::Ref<ICharacterUI> _characterUI;
};
