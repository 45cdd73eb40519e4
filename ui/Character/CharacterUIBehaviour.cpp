/*
 * Joins a part to the interface root of its hierarchy and turns the root's announcements into
 * paired detach and attach calls.
 */
#include "ui/Character/CharacterUIBehaviour.h"

#include "engine/Core/Log.h"
#include "foundation/Utilities/DravonExtensions.h"

void CharacterUIBehaviour::OnCharacterChanged(ICharacter* character) {
    if (character == _character.Get()) return;
    if (ICharacter* old = _character.Get()) OnCharacterDetached(*old);
    // Changed between the two hooks, so Character() gives the old character while detaching and
    // the new one while attaching.
    _character = character;
    if (character) OnCharacterAttached(*character);
}

void CharacterUIBehaviour::OnCreate() {
    ICharacterUI* root = DravonExtensions::GetComponentInRoot<ICharacterUI>(GetSceneObject());
    _characterUI = root;
    if (root)
        root->AddBehaviour(*this);
    else
        engine::Log::Error("No character UI found in the root game object.", &GetSceneObject());
}

void CharacterUIBehaviour::OnDestroy() {
    if (ICharacterUI* root = _characterUI.Get()) {
        // The root answers with a null character, which does the detaching.
        root->RemoveBehaviour(*this);
        return;
    }
    // A root destroyed in an earlier frame can no longer send "no character": the part detaches itself.
    OnCharacterChanged(nullptr);
}
